#pragma once
// A user whom a folder's permissions bind, as a test can make one: while a
// NoPermissionOverride lives, the calling thread sets aside the superuser's power to
// write where the permissions say no (CAP_DAC_OVERRIDE), so that a folder made
// read-only refuses the superuser too. For any other user nothing changes.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace zelvotest {

class NoPermissionOverride {
 public:
  NoPermissionOverride() {
    if (!Get()) return;
    __user_cap_data_struct lowered[_LINUX_CAPABILITY_U32S_3];
    for (int i = 0; i < _LINUX_CAPABILITY_U32S_3; ++i) lowered[i] = saved_[i];
    lowered[CAP_TO_INDEX(CAP_DAC_OVERRIDE)].effective &= ~CAP_TO_MASK(CAP_DAC_OVERRIDE);
    lowered_ = Set(lowered);
  }
  ~NoPermissionOverride() {
    if (lowered_) Set(saved_);
  }
  NoPermissionOverride(const NoPermissionOverride&) = delete;
  NoPermissionOverride& operator=(const NoPermissionOverride&) = delete;

 private:
  bool Get() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &header, saved_) == 0;
  }
  static bool Set(__user_cap_data_struct* data) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capset, &header, data) == 0;
  }

  __user_cap_data_struct saved_[_LINUX_CAPABILITY_U32S_3]{};
  bool lowered_ = false;
};

}  // namespace zelvotest
