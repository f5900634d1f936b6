#!/usr/bin/env bash
# Fails when test or benchmark code assigns game state through the installed
# game's accessors (`Server().ServerParams.ModelTime = 5;`): a test sets the
# state of a game it holds (tests/support/freshgame.h), so what it sets is
# plainly its own and gone with it. Only a step that plays the whole program
# changes that program's own game, and its line says so ("the running
# program's game"). A rough match of the text, not of the language: it sees an
# assignment written on one line.
set -u
cd "$(dirname "$0")/.." || exit 2
pattern='\b(Program|Server|World|PlayerState|Mail|MapState|Session|Frame)\(\)\.[A-Za-z_]+(\.[A-Za-z_]+|\[[^]]*\]|->[A-Za-z_]+)*\s*(=[^=]|\+=|-=|\|=|&=|\+\+|--)'
found=$(grep -rn -E "$pattern" tests bench --include='*.cpp' --include='*.h' | grep -v "the running program's game")
if [ -n "$found" ]; then
  echo "Test code assigns the installed game's state; set it through the game the test holds:"
  echo "$found"
  exit 1
fi
