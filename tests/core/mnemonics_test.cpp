// Alt+letter marks for the captions of a menu or a window.
#include "core/view/mnemonics.h"

#include <gtest/gtest.h>

using namespace tarnwick;

namespace {

// One parameterized case: a label for failure messages, the input captions, letters already used
// elsewhere, and the exact captions expected back.
struct MnemonicCase {
    const char* what;
    QStringList captions;
    QString taken;
    QStringList expected;
};

class Mnemonics : public ::testing::TestWithParam<MnemonicCase> {};

// Besides matching the expected list, every result must keep the caption's shown text. Distinct
// shown captions must get distinct letters, none of them in taken.
TEST_P(Mnemonics, EveryCaptionGetsAFreeLetterOfItsOwn) {
    const MnemonicCase& c = GetParam();
    const QStringList result = withMnemonics(c.captions, c.taken);
    EXPECT_EQ(result, c.expected) << c.what << ": " << result.join(" | ").toStdString();
    // What the user reads is unchanged, and no two different captions share a letter.
    QString letters = c.taken.toLower();
    QStringList shown;
    for (qsizetype i = 0; i < result.size(); ++i) {
        EXPECT_EQ(withoutMnemonic(result[i]), withoutMnemonic(c.captions[i])) << c.what;
        const QChar letter = mnemonicOf(result[i]);
        // Captions without a letter are skipped, as are repeats of a shown text already checked,
        // because equal captions share one letter on purpose.
        if (letter.isNull() || shown.contains(withoutMnemonic(result[i])))
            continue;
        shown << withoutMnemonic(result[i]);
        EXPECT_FALSE(letters.contains(letter)) << c.what << ": " << result[i].toStdString();
        letters += letter;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Captions, Mnemonics,
    ::testing::Values(MnemonicCase{"word starts first",
                                   {"Load Rom...", "Save Rom", "Save Rom As...", "Recent Roms"},
                                   {},
                                   {"&Load Rom...", "&Save Rom", "Save &Rom As...",
                                    "R&ecent Roms"}},
                      MnemonicCase{"a caption's own mark is kept and its letter reserved",
                                   {"Undo", "&Undo Paint", "Redo"},
                                   {},
                                   {"U&ndo", "&Undo Paint", "&Redo"}},
                      MnemonicCase{"marks already given win over earlier captions",
                                   {"Cancel", "&Copy"},
                                   {},
                                   {"C&ancel", "&Copy"}},
                      MnemonicCase{"letters taken elsewhere are avoided, whatever their case",
                                   {"Save", "Fill"},
                                   "FS",
                                   {"S&ave", "F&ill"}},
                      MnemonicCase{"digits and inner letters when no word start is free",
                                   {"25%", "50%", "200%", "100%"},
                                   {},
                                   {"&25%", "&50%", "2&00%", "&100%"}},
                      MnemonicCase{"the same caption again takes the same letter",
                                   {"Save", "Delete", "Save", "Description:", "Delete"},
                                   {},
                                   {"&Save", "&Delete", "&Save", "D&escription:", "&Delete"}},
                      MnemonicCase{"no free letter leaves the caption as it is",
                                   {"Ab", "Ba", "AB"},
                                   {},
                                   {"&Ab", "&Ba", "AB"}},
                      MnemonicCase{"literal ampersands stay literal",
                                   {"Salt && Pepper", "&& more"},
                                   {},
                                   {"&Salt && Pepper", "&& &more"}},
                      MnemonicCase{"symbols and accented letters are not marks",
                                   {"\u00c9t\u00e9 -", "..."},
                                   {},
                                   {"\u00c9&t\u00e9 -", "..."}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Mnemonics, ShownTextAndLetter) {
    EXPECT_EQ(withoutMnemonic("&Load Rom..."), "Load Rom...");
    // A doubled ampersand shows as one literal ampersand. A single one marks the next character
    // and is removed.
    EXPECT_EQ(withoutMnemonic("Salt && &Pepper"), "Salt & Pepper");
    // A lone trailing ampersand has nothing to mark and is dropped.
    EXPECT_EQ(withoutMnemonic("Trailing&"), "Trailing");
    // The letter comes back in lower case.
    EXPECT_EQ(mnemonicOf("Save &Rom"), QChar(u'r'));
    EXPECT_TRUE(mnemonicOf("Salt && Pepper").isNull());
    EXPECT_TRUE(mnemonicOf("").isNull());
}

} // namespace
