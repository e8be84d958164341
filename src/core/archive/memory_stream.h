#pragma once
// A growable in-memory byte stream with a read/write position, the shape every reader of the
// program works on.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

class TMemoryStream {
public:
    TMemoryStream() = default;
    virtual ~TMemoryStream() = default;
    TMemoryStream(const TMemoryStream &) = default;
    TMemoryStream(TMemoryStream &&) noexcept = default;
    TMemoryStream &operator=(const TMemoryStream &) = default;
    TMemoryStream &operator=(TMemoryStream &&) noexcept = default;

    size_t Size() const { return m_data.size(); }
    size_t Position() const { return m_pos; }
    // Positions past the end are clamped to the end.
    void Seek(size_t pos) { m_pos = pos < m_data.size() ? pos : m_data.size(); }
    // Reads up to n bytes at the position; returns how many were read.
    size_t Read(void *dst, size_t n);
    // Writes at the position, growing the stream as needed.
    void Write(const void *src, size_t n);
    // Resizes the content; the position is clamped.
    void SetSize(size_t n);
    // Room for n bytes without growing the content.
    void Reserve(size_t n) { m_data.reserve(n); }
    void Clear();

    std::string_view Bytes() const { return m_data; }
    const char *Data() const { return m_data.data(); }
    char *MutableData() { return m_data.data(); }
    // Moves the content out, leaving the stream empty.
    std::string Take();
    // Takes bytes as the content, positioned at 0.
    void Assign(std::string bytes) {
        m_data = std::move(bytes);
        m_pos = 0;
    }

private:
    std::string m_data;
    size_t m_pos = 0;
};

} // namespace core
