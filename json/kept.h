// One value of a type kept for the whole process behind a lock, for what reads keep between
// documents (documents may be read and released on any thread).
#pragma once

#include <mutex>

namespace kelo::json_detail {

template <typename T>
class Kept {
 public:
  // Runs `use` on the value under the lock. Once the value has been destroyed at exit (a
  // document released later, by another static's destructor) nothing runs and the result is
  // false, so that the caller frees what it meant to keep.
  template <typename Use>
  static bool with(Use&& use) {
    if (gone) return false;
    Kept& kept = instance();
    const std::lock_guard guard(kept.lock_);
    use(kept.value_);
    return true;
  }

 private:
  // Not inside with(): each caller's instantiation of it would have a static of its own.
  static Kept& instance() {
    static Kept kept;
    return kept;
  }

  Kept() = default;
  ~Kept() { gone = true; }

  // A plain bool has no destructor, so it can still be read after the value is gone.
  static inline constinit bool gone = false;
  std::mutex lock_;
  T value_{};
};

}  // namespace kelo::json_detail
