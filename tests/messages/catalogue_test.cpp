#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "messages/messages.h"
#include "messages/phrase.h"
#include "platform/displaylanguage.h"
#include "support/scriptcheck.h"

namespace vellimor {
namespace {

// The placeholders a text uses.
std::set<std::string> Placeholders(const std::string& text) {
    std::set<std::string> found;
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        if (text[i] == '{' && text[i + 1] >= '1' && text[i + 1] <= '9' && text[i + 2] == '}')
            found.insert(text.substr(i, 3));
    }
    return found;
}

TEST(Catalogue, EveryTextHasBothLanguagesWithTheSameArguments) {
    for (int i = 0; i < int(TMessage::Count); ++i) {
        SCOPED_TRACE(i);
        const std::string en = MessageIn(TLanguage::English, TMessage(i));
        const std::string ja = MessageIn(TLanguage::Japanese, TMessage(i));
        EXPECT_FALSE(en.empty());
        EXPECT_FALSE(ja.empty());
        EXPECT_NE(en, ja) << "a text left untranslated";
        EXPECT_EQ(Placeholders(en), Placeholders(ja));
    }
}

// A text forgotten in one language shows as the other language's script.
TEST(Catalogue, EachLanguageIsWrittenInItsOwnScript) {
    for (int i = 0; i < int(TMessage::Count); ++i) {
        SCOPED_TRACE(i);
        const std::string en = MessageIn(TLanguage::English, TMessage(i));
        const std::string ja = MessageIn(TLanguage::Japanese, TMessage(i));
        EXPECT_EQ(test::JapaneseCharacters(en), std::vector<std::string>()) << en;
        EXPECT_EQ(test::EnglishWords(ja), std::vector<std::string>()) << ja;
    }
    // The guard itself: an English word in a Japanese text, and the reverse.
    EXPECT_EQ(test::EnglishWords("理由：entity list が切れています [Error]--dest-mode 追加(&A)"),
              (std::vector<std::string>{"entity", "list"}));
    EXPECT_EQ(test::JapaneseCharacters("reason: 切れた （x）"),
              (std::vector<std::string>{"切", "れ", "た", "（", "）"}));
}

// The reasons of the core, in both languages, as the front ends show them.
TEST(Catalogue, PhrasesAreShownInEitherLanguage) {
    const TPhrase cut(
        TMessage::ReasonAtOffset,
        {TPhrase(TMessage::ReasonInside,
                 {TMessage::ReadCutOff, TPhrase(TMessage::ReadingEntity, {"104", "2,539", ""})}),
         "0x4E1C"});
    EXPECT_EQ(PhraseIn(TLanguage::English, cut),
              "cut off inside entity 104 of 2,539 at offset 0x4E1C");
    EXPECT_EQ(PhraseIn(TLanguage::Japanese, cut),
              "図形 104／2,539の途中でファイルが切れています（オフセット 0x4E1C）");
    const TPhrase full(TMessage::SaveCreate, {SystemText("No space left on device")});
    EXPECT_EQ(PhraseIn(TLanguage::English, full),
              "cannot create a file in the destination folder: No space left on device");
    EXPECT_EQ(PhraseIn(TLanguage::Japanese, full),
              "変換先フォルダにファイルを作成できません：ディスクの空き容量がありません");
    // After the name it is about; an unknown text stays as the system gave it.
    EXPECT_EQ(SystemTextIn(TLanguage::Japanese, "a.svg: Is a directory"), "a.svg: フォルダです");
    EXPECT_EQ(SystemTextIn(TLanguage::Japanese, "Wrong medium type"), "Wrong medium type");
    EXPECT_EQ(SystemTextIn(TLanguage::English, "Is a directory"), "Is a directory");
}

TEST(Catalogue, ArgumentsReplaceTheirPlaceholdersOnly) {
    EXPECT_EQ(MessageIn(TLanguage::English, TMessage::JwwtoolTrimSummary,
                        {"a{2}.jww", "3", "2", "1", "2"}),
              "a{2}.jww: 3 entities, 2 copies from block inserts, 1 deleted, 2 kept");
    // A missing argument leaves its placeholder to be seen.
    EXPECT_EQ(MessageIn(TLanguage::Japanese, TMessage::NeedsValue),
              "オプション '{1}' には値が必要です");
    SetLanguage(TLanguage::Japanese);
    EXPECT_EQ(Message(TMessage::TakesNoValue, {"--yes"}), "オプション '--yes' は値を取りません");
    SetLanguage(TLanguage::English);
    EXPECT_EQ(Message(TMessage::TakesNoValue, {"--yes"}), "option '--yes' takes no value");
}

TEST(Language, TheFirstLocaleVariableSetDecidesAndTheSystemOnlyWhenNoneIs) {
    using platform::TInterfaceLanguage;
    struct Case {
        const char* All;
        const char* Messages;
        const char* Lang;
        TInterfaceLanguage System;
        TLanguage Expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, TInterfaceLanguage::Unknown, TLanguage::English},
        {nullptr, nullptr, nullptr, TInterfaceLanguage::Other, TLanguage::English},
        {nullptr, nullptr, nullptr, TInterfaceLanguage::Japanese, TLanguage::Japanese},
        {"", "", "", TInterfaceLanguage::Japanese, TLanguage::Japanese},
        {nullptr, nullptr, "ja_JP.UTF-8", TInterfaceLanguage::Unknown, TLanguage::Japanese},
        {nullptr, nullptr, "ja_JP.UTF-8", TInterfaceLanguage::Other, TLanguage::Japanese},
        {"C", nullptr, "ja_JP.UTF-8", TInterfaceLanguage::Unknown, TLanguage::English},
        {"C", nullptr, nullptr, TInterfaceLanguage::Japanese, TLanguage::English},
        {nullptr, nullptr, "en_US.UTF-8", TInterfaceLanguage::Japanese, TLanguage::English},
        {"", "ja_JP.eucJP", "en_US.UTF-8", TInterfaceLanguage::Other, TLanguage::Japanese},
        {"", "", "ja", TInterfaceLanguage::Unknown, TLanguage::Japanese},
        {"en_US.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", TInterfaceLanguage::Japanese,
         TLanguage::English},
        {nullptr, nullptr, "jv_ID", TInterfaceLanguage::Japanese, TLanguage::English},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageFromLocale(c.All, c.Messages, c.Lang, c.System), c.Expected)
            << (c.All ? c.All : "-") << " " << (c.Messages ? c.Messages : "-") << " "
            << (c.Lang ? c.Lang : "-") << " system " << int(c.System);
}

} // namespace
} // namespace vellimor
