// SPDX-License-Identifier: GPL-3.0-or-later
#include "filesystem/diskjob.h"

namespace DiskJob
{
Background::Jobs& jobs()
{
    static Background::Jobs* const disks = new Background::Jobs; // never destroyed: a stuck job may outlive main()
    return *disks;
}
} // namespace DiskJob
