#pragma once

#include <QString>

namespace tarnwick {

class Config;
class Prompter;

// "About...", "Read Me..." and the message of "Free Memory".
QString aboutText();
void showAbout(Prompter& prompter);
// Opens the data folder's guide, or the program's own (`userGuide`, by default ReadMe.txt beside
// the executable) when the data folder has none.
void openReadMe(Prompter& prompter, const Config& config, const QString& userGuide);
QString freedMemoryMessage(int bytes);
void reportFreedMemory(Prompter& prompter, int bytes);

} // namespace tarnwick
