#include "shell/Config.h"

#include <cstring>

#include "base/AtomicFile.h"
#include "base/System.h"

namespace {
const char* const kFolder = "sav";
const char* const kPath = "sav/confing.sav";
}  // namespace

ConfigRecord Config::Defaults() {
    ConfigRecord r;
    std::memset(&r, 0, sizeof r);  // the unused bytes are written as 0
    r.screenMode = 0;
    r.transparency = 25;
    r.textSpeed = 2;
    r.ruby = 1;
    r.autoAdvance = 0;
    r.skipCondition = 1;
    r.screenEffects = 1;
    r.musicVolume = 100;
    r.effectsVolume = 100;
    r.voiceVolume = 100;
    r.softwareDisplay = 0;
    r.soundQuality = 1;
    return r;
}

namespace {

template <typename T, size_t N>
T OneOf(T value, const T (&allowed)[N], T fallback) {
    for (T a : allowed)
        if (value == a) return value;
    return fallback;
}

}  // namespace

ConfigRecord Config::Normalise(const ConfigRecord& in) {
    static const int32_t kModes[] = {0, 15, 16, 24, 32};
    static const int32_t kSteps[] = {0, 25, 50, 75, 100};  // transparency and the volume steps
    static const int32_t kSpeeds[] = {0, 1, 2};
    static const int32_t kSkipConditions[] = {0, 1, 2};
    static const uint8_t kSwitch[] = {0, 1};
    const ConfigRecord d = Defaults();
    ConfigRecord r = in;
    r.screenMode = OneOf(r.screenMode, kModes, d.screenMode);
    r.transparency = OneOf(r.transparency, kSteps, d.transparency);
    r.textSpeed = OneOf(r.textSpeed, kSpeeds, d.textSpeed);
    r.ruby = OneOf(r.ruby, kSwitch, d.ruby);
    r.autoAdvance = OneOf(r.autoAdvance, kSwitch, d.autoAdvance);
    r.skipCondition = OneOf(r.skipCondition, kSkipConditions, d.skipCondition);
    r.screenEffects = OneOf(r.screenEffects, kSwitch, d.screenEffects);
    r.musicVolume = OneOf(r.musicVolume, kSteps, d.musicVolume);
    r.effectsVolume = OneOf(r.effectsVolume, kSteps, d.effectsVolume);
    r.voiceVolume = OneOf(r.voiceVolume, kSteps, d.voiceVolume);
    r.softwareDisplay = OneOf(r.softwareDisplay, kSwitch, d.softwareDisplay);
    r.soundQuality = OneOf(r.soundQuality, kSwitch, d.soundQuality);
    return r;
}

void Config::Load() {
    ConfigRecord r = Defaults();
    const CFileReadResult read = ReadFileGuarded(kPath, &r, sizeof r);
    // The bytes read are the settings, the rest stays at the defaults; then every field is brought into
    // range, and the record written back at the end holds what was used.
    m_Record = read.state == EFileRead::Read ? Normalise(r) : Defaults();
    m_FileUnread = read.ExistsUnread();
    if (m_FileUnread) ReportUnreadFile("コンフィング", kPath, read);
}

bool Config::Save() {
    EnsureFolder(kFolder);
    // A file that could not be read is the player's: the settings of this run do not replace it.
    if (m_FileUnread || !WriteFileAtomically(kPath, &m_Record, sizeof m_Record)) {
        MessageBoxU8("コンフィングのセーブに失敗しました。\n設定が保存されません。",
                     "アプリケーションエラー");
        return false;
    }
    return true;
}

void Config::Set(const int32_t words[10]) {
    std::memcpy(&m_Record, words, sizeof m_Record);
}

int TextDelayForSpeed(int speed) {
    switch (speed) {
        case 0:
            return 0;
        case 1:
            return 12;
        default:
            return 33;
    }
}
