// malloc_bytes.h: memory that the loaders take for what a file holds. It comes from malloc, so
// that a request the system cannot meet is answered with "no" instead of ending the process (new
// throws, and the page is built without exceptions, where a failed new aborts).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

// The deleter of a block that malloc or realloc gave.
struct MallocDeleter {
    void operator()(void* p) const { std::free(p); }
};

// A block of bytes from malloc that one owner holds; empty until Allocate succeeds.
class MallocBytes {
public:
    // `size` bytes, their values unset; false (and the block empty) when memory runs out.
    bool Allocate(size_t size) {
        bytes_.reset(size == 0 ? nullptr : static_cast<uint8_t*>(std::malloc(size)));
        size_ = bytes_ ? size : 0;
        return size == 0 || bytes_ != nullptr;
    }
    // Makes it `size` bytes long, keeping what it held up to there; false (and the block as it
    // was) when memory runs out.
    bool Resize(size_t size) {
        if (size == 0) return Allocate(0);
        void* moved = std::realloc(bytes_.get(), size);
        if (!moved) return false;
        (void)bytes_.release();
        bytes_.reset(static_cast<uint8_t*>(moved));
        size_ = size;
        return true;
    }
    // Keeps the first `size` bytes (no more than it holds); takes no memory.
    void Shrink(size_t size) {
        if (size < size_) size_ = size;
    }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    uint8_t* data() { return bytes_.get(); }
    const uint8_t* data() const { return bytes_.get(); }
    uint8_t& operator[](size_t i) { return bytes_[i]; }
    const uint8_t& operator[](size_t i) const { return bytes_[i]; }

private:
    std::unique_ptr<uint8_t[], MallocDeleter> bytes_;
    size_t size_ = 0;
};
