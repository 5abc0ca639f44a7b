#include "networkfiles/exported_network_writer.h"

#include "networkfiles/file_format.h"
#include "platform/atomic_file.h"

namespace vexlab::networkfiles {

void write_exported_network(const std::string& path, std::string_view text,
                            std::string_view picture) {
    if (picture.empty())
        platform::write_file_atomically(path, text);
    else
        platform::write_files_together(
            {{picture_path_for(path), std::string(picture)}, {path, std::string(text)}});
}

}  // namespace vexlab::networkfiles
