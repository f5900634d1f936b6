// Which objects the sectors of one object database hold, counted by type code
// and IdName. A lookup whose key misses the sector it names would otherwise ask
// every other sector in turn; when no object of the key's type and IdName is
// held at all, that walk cannot find anything and is skipped. The counts are
// made on the first such question (from every object of the sectors), and from
// then on follow every insertion into and removal from a sector's lists, so
// "not held" is never said of an object that is there. Until then insertions
// cost nothing here: reading a database or a star map asks no such question.
#pragma once
#include <cstdint>
#include <unordered_map>

namespace Game {

class TListObject;

class THeldKeys {
 public:
  void Add(const TListObject* object);
  void Remove(const TListObject* object);
  // Whether the counts are kept; Start begins keeping them, empty (the caller
  // then adds every object the sectors hold).
  bool Kept() const { return m_Kept; }
  void Start();
  bool Holds(uint8_t type, uint32_t idName) const;

 private:
  static uint64_t Key(uint8_t type, uint32_t idName) { return static_cast<uint64_t>(type) << 32 | idName; }
  bool m_Kept = false;
  std::unordered_map<uint64_t, uint32_t> m_Counts;
};

}  // namespace Game
