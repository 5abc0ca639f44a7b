#include "networkfiles/exported_network_writer.h"

#include "networkfiles/file_format.h"
#include "platform/atomic_file.h"

namespace vexlab::networkfiles {

void write_exported_network(const std::string& path, std::string_view text,
                            std::string_view picture, std::chrono::milliseconds lock_wait) {
    // The file alone is written as a pair is, under the pair's lock, so that
    // it never lands between the two renames of another instance's export.
    if (picture.empty())
        platform::write_files_together({{path, std::string(text)}}, lock_wait);
    else
        platform::write_files_together(
            {{picture_path_for(path), std::string(picture)}, {path, std::string(text)}}, lock_wait);
}

}  // namespace vexlab::networkfiles
