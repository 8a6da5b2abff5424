// What xcb hands over to keep: a reply, an error or an event, each made with
// malloc() and the caller's to free() once read. Holding it here frees it on
// every way out of the function that asked.
//
//     const XcbReply pointer(xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr));
//     XcbReply<xcb_generic_error_t> error;
//     const XcbReply grab(xcb_grab_pointer_reply(c, cookie, error.Receive()));
//
// Needs no xcb header itself: it only frees what it is given.
#pragma once

#include <cstdlib>
#include <utility>

namespace huevora {

template <typename T>
class XcbReply {
public:
    XcbReply() noexcept = default;
    // Takes `owned` (null for none: a failed request, no event yet).
    explicit XcbReply(T* owned) noexcept : owned_(owned) {}
    ~XcbReply() { std::free(owned_); }

    XcbReply(XcbReply&& other) noexcept : owned_(std::exchange(other.owned_, nullptr)) {}
    XcbReply& operator=(XcbReply&& other) noexcept
    {
        if (this != &other) {
            std::free(owned_);
            owned_ = std::exchange(other.owned_, nullptr);
        }
        return *this;
    }
    XcbReply(const XcbReply&) = delete;
    XcbReply& operator=(const XcbReply&) = delete;

    T* get() const noexcept { return owned_; }
    T* operator->() const noexcept { return owned_; }
    T& operator*() const noexcept { return *owned_; }
    explicit operator bool() const noexcept { return owned_ != nullptr; }

    // Where an xcb call puts what it hands over through an argument (the
    // error of an xcb_..._reply): what was held before is freed first.
    T** Receive() noexcept
    {
        std::free(std::exchange(owned_, nullptr));
        return &owned_;
    }

private:
    T* owned_ = nullptr;
};

}  // namespace huevora
