/*
 * Implements reading, writing, resizing and emptying over one string and a position that every
 * method here keeps no greater than its size.
 */
#include "core/archive/memory_stream.h"

#include <cstring>
#include <utility>

namespace core {

size_t TMemoryStream::Read(void *dst, size_t n) {
    // The count is n or the bytes left, whichever is smaller, so at the end it is 0.
    const size_t count = n < m_data.size() - m_pos ? n : m_data.size() - m_pos;
    if (count > 0)
        std::memcpy(dst, m_data.data() + m_pos, count);
    m_pos += count;
    return count;
}

void TMemoryStream::Write(const void *src, size_t n) {
    if (n == 0)
        return;
    if (m_pos + n > m_data.size())
        m_data.resize(m_pos + n);
    std::memcpy(m_data.data() + m_pos, src, n);
    m_pos += n;
}

void TMemoryStream::SetSize(size_t n) {
    m_data.resize(n);
    if (m_pos > n)
        m_pos = n;
}

void TMemoryStream::Clear() {
    m_data.clear();
    m_pos = 0;
}

std::string TMemoryStream::Take() {
    std::string out = std::move(m_data);
    m_data.clear();
    m_pos = 0;
    return out;
}

} // namespace core
