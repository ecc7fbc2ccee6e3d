#pragma once
// Whether this test program was built under the sanitizers, which make the heaviest
// cases several times slower: those run there at a size that still checks the same
// thing, and at their full size in the normal build, so that every case keeps a wide
// margin below its time limit on a busy machine.
namespace zelvotest {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

template <class T>
constexpr T FullOrSanitized(T full, T sanitized) {
  return kSanitized ? sanitized : full;
}

}  // namespace zelvotest
