// A part of the game state together with its installation: made, it becomes
// the part its layer's accessor answers; gone, the part installed before it
// comes back. The game object holds one of these per part, and so does a
// test's fresh game.
#pragma once

namespace Game {

template <class Part>
class TInstalled : public Part {
 public:
  TInstalled() = default;
  TInstalled(const TInstalled&) = delete;
  TInstalled& operator=(const TInstalled&) = delete;

 private:
  typename Part::TInstall m_Install{*this};
};

}  // namespace Game
