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
namespace df::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace df::coro
#endif
