// One received server block in the queue between the network thread and the
// rest of the client.
#pragma once
#include <cstdint>

namespace Game {

struct TDataBlock {
  uint32_t m_Size;
  uint8_t* m_pData;  // owned: allocated with new uint8_t[m_Size], freed with delete[]
  TDataBlock* m_pNext;

  TDataBlock() : m_Size(0), m_pData(nullptr), m_pNext(nullptr) {}
  // Takes ownership of data (a new uint8_t[] buffer of size bytes).
  TDataBlock(uint8_t* data, uint32_t size) : m_Size(size), m_pData(data), m_pNext(nullptr) {}
  ~TDataBlock() { delete[] m_pData; }
  TDataBlock(const TDataBlock&) = delete;
  TDataBlock& operator=(const TDataBlock&) = delete;
};

}  // namespace Game
