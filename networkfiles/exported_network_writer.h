#pragma once
// Writing an exported network file with its picture beside it, the pair the
// designer's export and the example networks of the build make.

#include <chrono>
#include <string>
#include <string_view>

#include "platform/atomic_file.h"

namespace vexlab::networkfiles {

// The network file with its picture (picture_path_for), or the file alone
// when there is no picture to write (a picture already beside it then
// stays).  The picture is written first: the network file is what makes the
// export count, so a new network file never stands beside the picture of an
// earlier export.  Each is written through a symbolic link to the file it
// names (the two files must then lie in one folder).  Another instance
// writing the same pair makes this one wait up to `lock_wait`, then throw
// platform::FileBusyError having written nothing.  Throws
// platform::FileWriteError with both files as they were.
void write_exported_network(const std::string& path, std::string_view text,
                            std::string_view picture,
                            std::chrono::milliseconds lock_wait = platform::kLockWait);

}  // namespace vexlab::networkfiles
