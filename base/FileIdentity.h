// Which file or folder a handle is open on, whatever path led to it: the
// volume's serial number and the file's index on that volume. A folder
// renamed keeps its identity; another folder, or a link's target, put in its
// place has another one.
#pragma once

#include <cstdint>

struct FileIdentity {
    std::uint32_t VolumeSerial = 0;
    std::uint64_t FileIndex = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
