#pragma once

namespace bexa {

// What a program tells its user of the other programs working in the shared program
// folder: a wait for another's lock that lasts shows who holds it in a window with Cancel
// (LockWaitWindow), and the undo of another's interrupted operation is told in a message
// box once this program holds no operation lock any more. Installed once at start.
class SharedFolderNotices {
public:
    static void install();
};

} // namespace bexa
