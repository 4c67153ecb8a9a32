#pragma once
// The byte format between the player and its disc reader process: frames of a 32-bit
// length and that many bytes, the first two of them the message type. Values are in the
// machine's own byte order (both ends run on the same machine, from the same build).
// Every read is checked against what is left of the frame; a short or oversized frame
// makes the reader of it fail, never read past its end.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace dvdwire {

// No frame is larger: a batch of blocks with their state, or the tables of a disc.
inline constexpr std::uint32_t kMaxFrame = 16u * 1024u * 1024u;

class CWriter {
public:
    template <typename T>
    void Put(T value) {
        static_assert(std::is_trivially_copyable_v<T>);
        PutBytes(&value, sizeof value);
    }
    void PutBytes(const void* data, std::size_t size) {
        if (size == 0)
            return;
        const std::size_t at = bytes_.size();
        bytes_.resize(at + size);
        std::memcpy(bytes_.data() + at, data, size);
    }
    void PutString(const std::string& text) {
        Put(static_cast<std::uint32_t>(text.size()));
        PutBytes(text.data(), text.size());
    }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    void Clear() { bytes_.clear(); }

private:
    std::vector<std::uint8_t> bytes_;
};

class CReader {
public:
    CReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    template <typename T>
    bool Get(T* value) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (!ok_ || size_ - pos_ < sizeof(T))
            return ok_ = false;
        std::memcpy(value, data_ + pos_, sizeof(T));
        pos_ += sizeof(T);
        return true;
    }
    bool GetBytes(void* out, std::size_t size) {
        if (!ok_ || size_ - pos_ < size)
            return ok_ = false;
        std::memcpy(out, data_ + pos_, size);
        pos_ += size;
        return true;
    }
    bool GetString(std::string* text, std::size_t maxSize) {
        std::uint32_t size = 0;
        if (!Get(&size) || size > maxSize || size_ - pos_ < size)
            return ok_ = false;
        text->assign(reinterpret_cast<const char*>(data_ + pos_), size);
        pos_ += size;
        return true;
    }
    // A count of items of at least `itemSize` bytes each: refused when more than `max`
    // or more than what is left could hold.
    bool GetCount(std::uint32_t* count, std::uint32_t max, std::size_t itemSize) {
        if (!Get(count))
            return false;
        if (*count > max || (itemSize > 0 && *count > (size_ - pos_) / itemSize))
            return ok_ = false;
        return true;
    }
    bool Ok() const { return ok_; }
    bool AtEnd() const { return ok_ && pos_ == size_; }
    void Fail() { ok_ = false; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

enum class IoResult { kOk, kClosed, kTimedOut, kBadFrame, kFailed };

// Writes one frame (length, then the bytes), waiting at most until `deadline` for room.
IoResult SendFrame(int fd, const std::vector<std::uint8_t>& payload,
                   std::chrono::steady_clock::time_point deadline);
// Reads one frame into `payload`, waiting at most until `deadline`. A length above
// kMaxFrame is kBadFrame; the end of the stream before a whole frame is kClosed.
IoResult ReceiveFrame(int fd, std::vector<std::uint8_t>* payload,
                      std::chrono::steady_clock::time_point deadline);
// Without a deadline (the disc reader waits for the next request as long as it takes).
inline constexpr auto kForever = std::chrono::steady_clock::time_point::max();

}  // namespace dvdwire
