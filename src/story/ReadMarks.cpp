#include "story/ReadMarks.h"

#include <cstring>

#include "base/AtomicFile.h"
#include "base/System.h"

CReadMarks::CReadMarks() : m_Record(new uint8_t[kSize]) {
    Clear();
}

void CReadMarks::Clear() {
    std::memset(m_Record.get(), 0, kSize);
    m_Index.clear();
    m_NextFree = 0;
    m_LastEntry = -1;
    m_LastName[0] = '\0';
}

void CReadMarks::LoadReadMarks() {
    const CFileReadResult read = ReadFileGuarded(kPath, m_Record.get(), kSize);
    m_FileUnread = read.ExistsUnread();
    if (read.state != EFileRead::Read) {
        Clear();  // no file, or none that could be read: nothing read
        if (m_FileUnread) ReportUnreadFile("即読データ", kPath, read);
        return;
    }
    LoadFrom(m_Record.get(), read.size);
}

void CReadMarks::LoadFrom(const uint8_t* bytes, size_t size) {
    if (size > kSize) size = kSize;  // what lies beyond the record is not ours
    if (bytes != m_Record.get()) std::memcpy(m_Record.get(), bytes, size);
    std::memset(m_Record.get() + size, 0, kSize - size);
    m_Index.clear();
    m_LastEntry = -1;
    m_LastName[0] = '\0';
    // The used bytes come last, so an entry whose used byte was read has its name and bits read too.
    for (int e = 0; e < kEntries; ++e) {
        const uint8_t* name = Name(e);
        const void* end = std::memchr(name, 0, kNameSize);
        const size_t length = end ? static_cast<size_t>(static_cast<const uint8_t*>(end) - name) : kNameSize;
        const bool sound = kUsedOffset + e < size && Used(e) == 1 && end && length > 0;
        std::string key(reinterpret_cast<const char*>(name), length);
        if (!sound || m_Index.count(key)) {
            DropEntry(e);
            continue;
        }
        // Whatever followed the terminator is not part of the name.
        std::memset(Name(e) + length, 0, kNameSize - length);
        m_Index.emplace(std::move(key), e);
    }
    m_NextFree = 0;
    while (m_NextFree < kEntries && Used(m_NextFree)) ++m_NextFree;
}

void CReadMarks::DropEntry(int entry) {
    std::memset(Name(entry), 0, kNameSize);
    std::memset(Bits(entry), 0, kLineBytes);
    Used(entry) = 0;
}

bool CReadMarks::SaveReadMarks() const {
    EnsureFolder(kFolder);
    // A file that could not be read holds marks this record does not: it is not written over.
    if (m_FileUnread || !WriteFileAtomically(kPath, m_Record.get(), kSize)) {
        MessageBoxU8("即読データのセーブに失敗しました。", "アプリケーションエラー");
        return false;
    }
    return true;
}

bool CReadMarks::NameFits(const char* name) {
    const size_t length = strnlen(name, kNameSize);
    return length > 0 && length < size_t{kNameSize};
}

int CReadMarks::Find(const char* name) const {
    if (m_LastEntry >= 0 && std::strcmp(name, m_LastName) == 0) return m_LastEntry;
    if (!NameFits(name)) return -1;
    const auto it = m_Index.find(name);
    if (it == m_Index.end()) return -1;
    m_LastEntry = it->second;
    std::strcpy(m_LastName, name);
    return m_LastEntry;
}

int CReadMarks::FindOrAdd(const char* name) {
    const int found = Find(name);
    if (found >= 0) return found;
    if (!NameFits(name)) return -1;
    // The lowest free entry; with all 2000 taken the script goes unmarked.
    while (m_NextFree < kEntries && Used(m_NextFree)) ++m_NextFree;
    if (m_NextFree >= kEntries) return -1;
    const int e = m_NextFree++;
    Used(e) = 1;
    std::memset(Name(e), 0, kNameSize);
    std::memcpy(Name(e), name, std::strlen(name));
    m_Index.emplace(name, e);
    m_LastEntry = e;
    std::strcpy(m_LastName, name);
    return e;
}

void CReadMarks::MarkRead(const char* name, int32_t n) {
    if (n < 0 || n >= kLines) return;
    const int e = FindOrAdd(name);
    if (e >= 0) Bits(e)[n >> 3] |= static_cast<uint8_t>(1u << (n & 7));
}

bool CReadMarks::IsRead(const char* name, int32_t n) const {
    if (n < 0 || n >= kLines) return false;
    const int e = Find(name);
    return e >= 0 && (Bits(e)[n >> 3] >> (n & 7) & 1) != 0;
}
