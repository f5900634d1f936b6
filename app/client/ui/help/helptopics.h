// Every help topic a window of the program opens with F1 (its "HelpContext"),
// besides the contents and the introduction of the Help menu. Each language's
// help file has a topic for each of them; a window given a new number adds it
// here and to the files.
#pragma once

namespace Game {

inline constexpr int kWindowHelpTopics[] = {
    302,                       // the main window
    502,  503, 504, 505, 506,  // the race wizard and its pages
    508,                       // find
    509,                       // technologies and their preview
    510,  511, 512,            // the planet, fleet and other-object tables
    513,                       // score
    514,  540, 545,            // designs, the design editor, the design letter
    515,                       // research
    516,                       // relations
    518,                       // a note on an object
    519,  547, 548,            // renaming a fleet, a queue template, a task template
    521,  522, 525, 544, 599,  // the command pages: details, tasks, planet, split, merge
    541,  601,                 // the mail and events pages
    523,                       // transport task templates
    526,  527, 598,            // the production queue, its templates, a target planet
    533,  534, 536, 537, 538,  // the map's tool dialogs
    539,  572, 573, 574, 575,  //
    597,                       // map refresh
    546,                       // mass driver limit
    586,  588, 589,            // settings and its pages
    592,  594,                 // the battle history and replay
    593,                       // battle plan
    595,                       // sending a marker
    596,                       // repairing the game files
    1086,                      // the login and password of a game
};

}  // namespace Game
