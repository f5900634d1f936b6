// Wormhole links name a partner from one side only; freeing a wormhole must not
// leave another pointing at it, whatever order the model is freed in (found by
// fuzzing the session's dispatcher: a model closed with such a link read a
// freed wormhole).
#include <gtest/gtest.h>

#include "client/model/world/space/wormhole.h"

namespace {

TEST(WormholeLinks, FreeingAWormholeClearsEveryLinkToIt) {
  auto* a = new Game::TWormhole();
  auto* b = new Game::TWormhole();
  auto* c = new Game::TWormhole();
  a->SetLink(b);  // one-sided: b names c
  b->SetLink(c);
  c->SetLink(b);
  delete b;
  EXPECT_EQ(a->Link(), nullptr);
  EXPECT_EQ(c->Link(), nullptr);
  a->SetLink(c);
  delete c;  // its own partner is gone: never read
  EXPECT_EQ(a->Link(), nullptr);
  delete a;
}

}  // namespace
