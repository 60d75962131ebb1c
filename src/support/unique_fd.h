#pragma once
// The one owner of a raw file descriptor: closed exactly once, when the owner goes, on every path
// out of the function that opened it, early returns included.

namespace tavoline {

class UniqueFd {
  public:
    UniqueFd() = default;
    // Takes `fd` over; a negative value (a failed open) owns nothing.
    explicit UniqueFd(int fd) noexcept : fd_(fd) {}
    ~UniqueFd() { reset(); }

    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const noexcept { return fd_; }
    explicit operator bool() const noexcept { return fd_ >= 0; }

    // Gives the descriptor up without closing it.
    int release() noexcept {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

    // Closes what it owns, then owns `fd`. A failed close is not retried: on Linux the descriptor
    // is gone either way, and a retry could close one another thread just opened.
    void reset(int fd = -1) noexcept;

  private:
    int fd_ = -1;
};

}  // namespace tavoline
