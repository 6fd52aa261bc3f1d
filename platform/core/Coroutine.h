#pragma once
// libstdc++ ships <coroutine>; libc++ 13 (emscripten) only <experimental/coroutine>.
#if __has_include(<coroutine>)
#include <coroutine>
namespace df::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace df::coro
#else
#include <experimental/coroutine>
// clang 14 warns at every co_await and co_return that it found the traits in std::experimental,
// the only place libc++ 13 has them. The pragma stays in force for the rest of the including file.
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
namespace df::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace df::coro
#endif
