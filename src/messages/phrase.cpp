#include "messages/phrase.h"

#include <algorithm>
#include <string_view>

namespace vellimor {

namespace {

struct TSystemText {
    const char* English;
    const char* Japanese;
};

// The system's texts (POSIX and Windows) of the failures that reading,
// writing, locking and copying drawings meet.
constexpr TSystemText SystemTexts[] = {
    {"No such file or directory", "ファイルまたはフォルダがありません"},
    {"Permission denied", "アクセスが拒否されました"},
    {"Operation not permitted", "操作が許可されていません"},
    {"No space left on device", "ディスクの空き容量がありません"},
    {"Disk quota exceeded", "ディスクの使用量の上限を超えました"},
    {"File too large", "ファイルが大きすぎます"},
    {"Input/output error", "入出力エラーです"},
    {"Too many open files", "開いているファイルが多すぎます"},
    {"Too many open files in system", "システム全体で開いているファイルが多すぎます"},
    {"Read-only file system", "読み取り専用のファイルシステムです"},
    {"Is a directory", "フォルダです"},
    {"Not a directory", "フォルダではありません"},
    {"File exists", "ファイルが既にあります"},
    {"Directory not empty", "フォルダが空ではありません"},
    {"Cannot allocate memory", "メモリを確保できません"},
    {"Device or resource busy", "デバイスまたはリソースが使用中です"},
    {"Text file busy", "ファイルが使用中です"},
    {"File name too long", "ファイル名が長すぎます"},
    {"Too many levels of symbolic links", "シンボリックリンクの段数が多すぎます"},
    {"Invalid argument", "引数が無効です"},
    {"Invalid cross-device link", "別のデバイスにはリンクできません"},
    {"Resource temporarily unavailable", "リソースが一時的に使用できません"},
    {"No locks available", "ロックを使用できません"},
    {"Operation not supported", "この操作はできません"},
    {"Function not implemented", "この機能はありません"},
    {"Bad file descriptor", "ファイル記述子が無効です"},
    {"Stale file handle", "ファイルハンドルが古くなっています"},
    {"Access is denied", "アクセスが拒否されました"},
    {"The system cannot find the file specified", "指定されたファイルが見つかりません"},
    {"The system cannot find the path specified", "指定されたパスが見つかりません"},
    {"There is not enough space on the disk", "ディスクの空き容量が不足しています"},
    {"The process cannot access the file because it is being used by another process",
     "別のプロセスが使用中のため、ファイルにアクセスできません"},
    {"The process cannot access the file because another process has locked a portion of the file",
     "別のプロセスがファイルの一部をロックしているため、アクセスできません"},
    {"The filename, directory name, or volume label syntax is incorrect",
     "ファイル名、フォルダ名、またはボリュームラベルの構文が正しくありません"},
    {"The file exists", "ファイルが既にあります"},
    {"Cannot create a file when that file already exists", "既にあるファイルは作成できません"},
    {"The media is write protected", "メディアは書き込み禁止になっています"},
    {"The system cannot open the file", "ファイルを開けません"},
    {"Not enough memory resources are available to process this command",
     "このコマンドを処理するのに十分なメモリがありません"},
    {"The request could not be performed because of an I/O device error",
     "I/O デバイスエラーのため要求を実行できませんでした"},
    {"The filename or extension is too long", "ファイル名または拡張子が長すぎます"},
    {"The directory is not empty", "フォルダが空ではありません"},
};

} // namespace

TPhrase SystemText(std::string english) {
    TPhrase p(std::move(english));
    p.System = true;
    return p;
}

std::string SystemTextIn(TLanguage language, const std::string& english) {
    if (language != TLanguage::Japanese)
        return english;
    // The text alone, or after the name of the file it is about ("NAME: text").
    for (const TSystemText& t : SystemTexts) {
        const std::string_view known = t.English;
        if (english == known)
            return t.Japanese;
        const std::size_t head = english.size() - std::min(english.size(), known.size());
        if (head >= 2 && english.compare(head, known.size(), known) == 0 &&
            english.compare(head - 2, 2, ": ") == 0)
            return english.substr(0, head) + t.Japanese;
    }
    return english;
}

std::string PhraseIn(TLanguage language, const TPhrase& phrase) {
    if (phrase.Id == TMessage::Count)
        return phrase.System ? SystemTextIn(language, phrase.Text) : phrase.Text;
    std::vector<std::string> args;
    for (const TPhrase& a : phrase.Args)
        args.push_back(PhraseIn(language, a));
    return MessageIn(language, phrase.Id, args);
}

std::string PhraseText(const TPhrase& phrase) {
    return PhraseIn(CurrentLanguage(), phrase);
}

} // namespace vellimor
