// tovel_update: updates the installed game from the folder "data" of the current directory. It takes no
// arguments and has no window of its own; it talks through message boxes only.
#include "InstallRecord.h"
#include "MessageSink.h"
#include "Updater.h"

int main() {
    CDesktopMessageSink messages;
    CUpdater updater(messages, CInstallRecord::DefaultFile(), ".");
    // -1 leaves the process as 255.
    return updater.Run();
}
