#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace tarnwick {

// The letter a caption marks with '&' for Alt+letter ("&Save" gives 's'), lower case, or a
// null character when it marks none ("&&" is a literal ampersand).
QChar mnemonicOf(const QString& caption);

// The caption as shown: the marking '&' taken out and "&&" made one '&'.
QString withoutMnemonic(const QString& caption);

// Gives every caption of one menu or window a letter of its own for Alt+letter. A caption that
// already marks one keeps it. The others, in order, take the first letter of one of their words
// that is still free, else any other free letter or digit of theirs; `taken` holds letters used
// elsewhere that are not free (the menu bar's, seen from the window's buttons). A caption that
// repeats an earlier one takes its letter, so that Alt+letter goes from one to the next (as Qt
// does with a letter that several controls share). A caption with no
// free letter is left without one. Captions are as Qt reads them ("&&" shows one '&').
QStringList withMnemonics(const QStringList& captions, const QString& taken = QString());

} // namespace tarnwick
