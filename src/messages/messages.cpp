#include "messages/messages.h"

#include <cstddef>

#include "platform/system.h"

namespace vellimor {

namespace {

struct TCatalogueEntry {
    TMessage Id;
    const char* English;
    const char* Japanese;
};

// clang-format off
constexpr TCatalogueEntry Catalogue[] = {
    {TMessage::VellimorUsage,
     "Usage: vellimor [OPTION]... FILE|FOLDER...\n"
     "Deletes everything lying entirely outside the paper frame of Jw_cad drawings\n"
     "(.jww) and saves each one as a JWW file of the same version.\n"
     "A FOLDER adds the .jww files in it.\n"
     "\n"
     "Options:\n"
     "  --dest-mode=MODE       where results go: same (over the source, default),\n"
     "                         numbered (into --dest-folder, a repeated name gets ~N),\n"
     "                         prefixed (into --dest-folder, every name gets N_);\n"
     "                         or 0, 1, 2\n"
     "  --dest-folder=DIR      destination folder of numbered and prefixed\n"
     "  --on-existing=POLICY   a file already at the destination is: overwrite,\n"
     "                         bak (renamed to .BAK, default), bk (rotated .BK1..BK5),\n"
     "                         move (copied into --move-folder first); or 0 to 3\n"
     "  --move-folder=DIR      folder of --on-existing=move\n"
     "  --jobs=N               drawings converted side by side (default: one per\n"
     "                         processor; 1 converts them one after the other)\n"
     "  --memory-limit=MIB     memory that dissolving one drawing's block inserts may\n"
     "                         take (default 1024); a drawing that needs more is not\n"
     "                         converted\n"
     "  -r, --recursive        folders add the .jww files of their subfolders too\n"
     "  -y, --yes              answer yes to both confirmations\n"
     "  -q, --quiet            no detail line (figures, reason) under each entry\n"
     "  --dry-run              load, dissolve and trim every drawing and report it,\n"
     "                         but write, rename, copy and delete nothing\n"
     "  --report=FILE          one JSON object per entry into FILE (JSON Lines)\n"
     "  --preview=DIR          a picture (SVG) of every entry into DIR, what the\n"
     "                         trimming deletes in its own colour\n"
     "  -h, --help             show this help and exit\n"
     "  -V, --version          show the version and exit\n"
     "  --                     every later argument is a FILE or FOLDER\n"
     "\n"
     "Short options can be bundled (-ry); a value follows its option after '='\n"
     "or as the next argument.\n"
     "{1}"
     "{2}"
     "\n"
     "Exit status: 0 every file converted, 1 some file failed or was only partly\n"
     "read, 2 a usage or settings problem or a refused confirmation, 130 stopped.\n",
     "使い方: vellimor [オプション]... ファイル|フォルダ...\n"
     "Jw_cad 図面 (.jww) の用紙枠の完全に外にあるものをすべて削除し、\n"
     "同じバージョンの JWW ファイルとして保存します。\n"
     "フォルダを指定すると、その中の .jww ファイルを加えます。\n"
     "\n"
     "オプション:\n"
     "  --dest-mode=MODE       変換先: same（変換元に上書き、既定）、\n"
     "                         numbered（--dest-folder へ。同じ名前には ~番号 を付加）、\n"
     "                         prefixed（--dest-folder へ。全ての名前の先頭に 番号_ を付加）。\n"
     "                         0、1、2 でも指定できます\n"
     "  --dest-folder=DIR      numbered と prefixed の変換先フォルダ\n"
     "  --on-existing=POLICY   変換先に既にあるファイルの扱い: overwrite（上書き）、\n"
     "                         bak（.BAK にする、既定）、bk（.BK1～.BK5 にする）、\n"
     "                         move（先に --move-folder へコピー）。0～3 でも指定できます\n"
     "  --move-folder=DIR      --on-existing=move の移動先フォルダ\n"
     "  --jobs=N               同時に変換する図面の数（既定: プロセッサの数。\n"
     "                         1 で一つずつ変換）\n"
     "  --memory-limit=MIB     一つの図面のブロック分解に使ってよいメモリ（既定 1024）。\n"
     "                         これを超える図面は変換しません\n"
     "  -r, --recursive        サブフォルダの .jww ファイルも加える\n"
     "  -y, --yes              二つの確認に「はい」と答える\n"
     "  -q, --quiet            各項目の下の詳細行（件数・理由）を出さない\n"
     "  --dry-run              全図面を読み込み・分解・削除して報告するが、書き込み・\n"
     "                         名前の変更・コピー・削除は一切しない\n"
     "  --report=FILE          項目ごとに JSON オブジェクトを一行ずつ FILE に書く (JSON Lines)\n"
     "  --preview=DIR          各項目の図 (SVG) を DIR に書く。削除されるものは別の色\n"
     "  -h, --help             この説明を表示して終了する\n"
     "  -V, --version          バージョンを表示して終了する\n"
     "  --                     以降の引数はすべてファイルかフォルダ\n"
     "\n"
     "短いオプションはまとめて書けます (-ry)。値はオプションの後に '=' で続けるか、\n"
     "次の引数として与えます。\n"
     "{1}"
     "{2}"
     "\n"
     "終了ステータス: 0 全ファイル変換、1 変換できないか一部しか読めないファイルがあった、\n"
     "2 使い方か設定の誤り、または確認で中止、130 中断。\n"},
    {TMessage::StopKeysPosix,
     "Ctrl-C (or SIGTERM, SIGHUP) stops after the file in hand; a second one stops\n"
     "at once.\n",
     "Ctrl-C（または SIGTERM、SIGHUP）で処理中のファイルを終えてから止まり、\n"
     "もう一度でただちに止まります。\n"},
    {TMessage::StopKeysWindows,
     "Ctrl-C (or Ctrl-Break, or closing the console window) stops after the file in\n"
     "hand; a second one stops at once.\n",
     "Ctrl-C（または Ctrl-Break、コンソールウィンドウを閉じる）で処理中のファイルを\n"
     "終えてから止まり、もう一度でただちに止まります。\n"},
    {TMessage::LanguagePosix,
     "Messages are in Japanese when LC_ALL, LC_MESSAGES or LANG begins with \"ja\".\n",
     "LC_ALL、LC_MESSAGES、LANG が \"ja\" で始まるとき、メッセージは日本語になります。\n"},
    {TMessage::LanguageWindows,
     "Messages are in Japanese when LC_ALL, LC_MESSAGES or LANG begins with \"ja\",\n"
     "or when none of them is set and the display language of Windows is Japanese.\n",
     "LC_ALL、LC_MESSAGES、LANG が \"ja\" で始まるとき、またはどれも設定されておらず\n"
     "Windows の表示言語が日本語のとき、メッセージは日本語になります。\n"},
    {TMessage::TryHelp,
     "Try '{1} --help' for more information.",
     "詳しくは '{1} --help' を実行してください。"},
    {TMessage::UnknownOption,
     "unknown option '{1}'",
     "'{1}' というオプションはありません"},
    {TMessage::DidYouMean,
     "; did you mean '{1}'?",
     "。'{1}' のことですか？"},
    {TMessage::DidYouMeanOneOf,
     "; did you mean one of {1}?",
     "。{1} のどれかのことですか？"},
    {TMessage::NeedsValue,
     "option '{1}' needs a value",
     "オプション '{1}' には値が必要です"},
    {TMessage::TakesNoValue,
     "option '{1}' takes no value",
     "オプション '{1}' は値を取りません"},
    {TMessage::UnusableArguments,
     "cannot use the arguments: {1}",
     "引数を解釈できません: {1}"},
    {TMessage::MissingArgument,
     "{1} is missing",
     "{1} がありません"},
    {TMessage::ExtraArgument,
     "too many arguments: {1}",
     "引数が多すぎます: {1}"},
    {TMessage::UnknownCommand,
     "unknown command '{1}'",
     "'{1}' というコマンドはありません"},
    {TMessage::BadDestMode,
     "--dest-mode must be same, numbered or prefixed (or 0, 1, 2), not '{1}'",
     "--dest-mode には same、numbered、prefixed（または 0、1、2）を指定してください（'{1}' は使えません）"},
    {TMessage::BadOnExisting,
     "--on-existing must be overwrite, bak, bk or move (or 0 to 3), not '{1}'",
     "--on-existing には overwrite、bak、bk、move（または 0～3）を指定してください（'{1}' は使えません）"},
    {TMessage::BadJobs,
     "--jobs must be a whole number from 1 to 64, not '{1}'",
     "--jobs には 1～64 の整数を指定してください（'{1}' は使えません）"},
    {TMessage::DestFolderUnusedWithSame,
     "--dest-folder is not used with --dest-mode same",
     "--dest-folder は --dest-mode same では使いません"},
    {TMessage::DestFolderNeedsMode,
     "--dest-folder needs --dest-mode numbered or prefixed",
     "--dest-folder には --dest-mode numbered か prefixed が必要です"},
    {TMessage::MoveFolderNeedsMove,
     "--move-folder is only used with --on-existing move",
     "--move-folder は --on-existing move のときだけ使います"},
    {TMessage::BadMemoryLimit,
     "--memory-limit must be a number of MiB from 1 to {1}, not '{2}'",
     "--memory-limit には 1～{1} の MiB 数を指定してください（'{2}' は使えません）"},
    {TMessage::AnsweredNo,
     "(stopped: answered no)",
     "（中止：「いいえ」と答えました）"},
    {TMessage::StoppingBeforeFirstFile,
     "vellimor: stopping before the first file (Ctrl-C again stops at once)",
     "vellimor: 最初のファイルの前で止めます（もう一度 Ctrl-C を押すとすぐに止めます）"},
    {TMessage::StoppingAfterFile,
     "vellimor: stopping after the file in hand (Ctrl-C again stops at once)",
     "vellimor: 処理中のファイルを終えてから止めます（もう一度 Ctrl-C を押すとすぐに止めます）"},
    {TMessage::StoppedAtOnce,
     "vellimor: stopped at once",
     "vellimor: すぐに止めました"},
    {TMessage::SessionEndReason,
     "Vellimor is finishing the drawing in hand",
     "vellimor が処理中の図面を仕上げています"},
    {TMessage::InPlaceNeedsYes,
     "vellimor: not confirmed; give --yes to convert the sources in place",
     "vellimor: 確認されていません。変換元に上書きするには --yes を付けてください"},
    {TMessage::FolderWithoutDrawings,
     "vellimor: {1}: no .jww drawings in this folder or its subfolders",
     "vellimor: {1}: このフォルダにもサブフォルダにも .jww 図面がありません"},
    {TMessage::FolderDrawingsDeeper,
     "vellimor: {1}: no .jww drawings in this folder, but {2} in its subfolders: give -r to take them",
     "vellimor: {1}: このフォルダに .jww 図面はありませんが、サブフォルダに {2} 個あります。含めるには -r を付けてください"},
    {TMessage::DetailFigures,
     "deleted {1}{2}, kept {3}, blocks dissolved {4}",
     "削除 {1}{2}、保持 {3}、分解したブロック {4}"},
    {TMessage::DetailDeletedKinds,
     " ({1})",
     "（{1}）"},
    {TMessage::DetailKindSeparator,
     ", ",
     "・"},
    {TMessage::DetailLines, "lines {1}", "線 {1}"},
    {TMessage::DetailArcs, "arcs {1}", "円弧 {1}"},
    {TMessage::DetailPoints, "points {1}", "点 {1}"},
    {TMessage::DetailTexts, "texts {1}", "文字 {1}"},
    {TMessage::DetailDimensions, "dimensions {1}", "寸法 {1}"},
    {TMessage::DetailSolids, "solids {1}", "ソリッド {1}"},
    {TMessage::DetailImagesDropped,
     ", images dropped {1}",
     "、削除した画像 {1}"},
    {TMessage::DetailReason,
     "reason: {1}",
     "理由：{1}"},
    {TMessage::DetailThen,
     "; ",
     "。"},
    {TMessage::LogUnchanged,
     " (unchanged)",
     "（変更なし）"},
    {TMessage::LogPreviousFile,
     " (previous file: {1})",
     "（以前のファイル：{1}）"},
    {TMessage::SettingNoSources,
     "Name the source files.",
     "変換元ファイル名の指定を行って下さい。"},
    {TMessage::SettingNoDestFolder,
     "Enter or choose the destination folder.",
     "変換先フォルダの入力・指定を行って下さい。"},
    {TMessage::SettingDestFolderMissing,
     "The destination folder does not exist. Check it.",
     "変換先フォルダが存在しません。確認を行って下さい。"},
    {TMessage::SettingNoMoveFolder,
     "Enter or choose the move-to folder.",
     "移動先フォルダの入力・指定を行って下さい。"},
    {TMessage::SettingMoveFolderMissing,
     "The move-to folder does not exist. Check it.",
     "移動先フォルダが存在しません。確認を行って下さい。"},
    {TMessage::SettingSourceInMoveFolder,
     "Some source files are in the move-to folder. Check it.",
     "変換元ファイルの中に移動先フォルダと同じフォルダのファイルがあります。確認して下さい。"},
    {TMessage::SettingDestIsMoveFolder,
     "The destination folder and the move-to folder must not be the same.",
     "変換先フォルダと移動先フォルダを同じにしないで下さい。"},
    {TMessage::SettingSourceOverwritten,
     "The source file \"{1}\" would be overwritten by the conversion of \"{2}\". Check the destination.",
     "変換元ファイル「{1}」が「{2}」の変換で上書きされます。変換先を確認して下さい。"},
    {TMessage::SettingFieldSources,
     "FILE|FOLDER",
     "ファイル|フォルダ"},
    {TMessage::ConfirmStart,
     "Start the conversion. Are you sure?",
     "変換開始します。よろしいですか？"},
    {TMessage::InPlaceWarning,
     "The destination is the source and overwrite is chosen,\r\n"
     "so the source files will be overwritten.\r\n"
     "Are you really sure?",
     "変換元と変換先が同じで上書き指定となっており、\r\n"
     "変換元のファイルは上書変換されます。\r\n"
     "本当によろしいですか？"},
    {TMessage::AnswerHint,
     " [y/N] ",
     " [y：はい／N：いいえ] "},
    {TMessage::LogStart,
     "Conversion started: {1}",
     "変換開始：{1}"},
    {TMessage::LogFinished,
     "Conversion finished: {1}",
     "変換終了：{1}"},
    {TMessage::LogAborted,
     "Conversion stopped: {1}",
     "変換中断：{1}"},
    {TMessage::SummaryFinished,
     "Conversion finished. (converted: {1}, partial: {2}, not converted: {3} / total: {4})",
     "変換終了しました。(変換:{1}、欠落:{2}、未変換:{3}　／計:{4})"},
    {TMessage::SummaryAborted,
     "Conversion stopped. (converted: {1}, partial: {2}, not converted: {3} / total: {4})",
     "変換中断しました。(変換:{1}、欠落:{2}、未変換:{3}　／計:{4})"},
    {TMessage::LogNoName,
     "[Error]no file name",
     "[Error]ファイル名が無い"},
    {TMessage::StatusNoName,
     "Enter or choose the source file name: {1}",
     "変換元ファイル名を入力・指定を行って下さい。：{1}"},
    {TMessage::LogMissing,
     "[Error]no such file",
     "[Error]ファイルが存在しない"},
    {TMessage::StatusMissing,
     "The source file does not exist: {1}",
     "変換元ファイル名が存在しません。：{1}"},
    {TMessage::LogNotJwwName,
     "[Error]the extension is not .JWW",
     "[Error]拡張子が.JWWではない"},
    {TMessage::StatusNotJwwName,
     "The extension of the source file is not \".JWW\": {1}",
     "変換元ファイル名の拡張子が「.JWW」以外になっています。：{1}"},
    {TMessage::LogNotJwwFile,
     "[Error]not a JWW file",
     "[Error]JWW形式ファイルではない"},
    {TMessage::StatusNotJwwFile,
     "The source file is not a JWW file: {1}",
     "変換元ファイルがJWW形式ファイルではありません。：{1}"},
    {TMessage::LogUnreadable,
     "[Error]cannot open the file",
     "[Error]ファイルを開けない"},
    {TMessage::StatusUnopenable,
     "Cannot open the source file ({1}): {2}",
     "変換元ファイルを開けません({1})：{2}"},
    {TMessage::StatusUnreadable,
     "Cannot read the source file ({1}): {2}",
     "変換元ファイルを読めません({1})：{2}"},
    {TMessage::LogSameSource,
     "[Error]the same file as another name of the list",
     "[Error]一覧の別の名前と同じファイル"},
    {TMessage::StatusSameSource,
     "Not converted: the source file is the same file as \"{1}\" of the list: {2}",
     "変換元ファイルは一覧の「{1}」と同じファイルのため変換しません：{2}"},
    {TMessage::LogSharedOutput,
     "[Error]overlaps an earlier result or backup",
     "[Error]先の変換結果・バックアップと重なる"},
    {TMessage::StatusSharedOutput,
     "Not converted: the destination or backup overlaps that of \"{1}\": {2}",
     "変換先またはバックアップ先が「{1}」の変換と重なるため変換しません：{2}"},
    {TMessage::LogChangedAfterStart,
     "[Error]file changed after the start",
     "[Error]変換開始後に変わったファイル"},
    {TMessage::StatusChangedAfterStart,
     "Not converted: the source file was made or changed after the conversion started: {1}",
     "変換元ファイルが変換開始後に作成・変更されたため変換しません：{1}"},
    {TMessage::LogFolderBusy,
     "[Error]in use by another conversion",
     "[Error]別の変換処理が使用中"},
    {TMessage::StatusFolderBusy,
     "Not converted: another conversion is using the destination folder: {1}",
     "変換先フォルダを別の変換処理が使用中のため変換しません：{1}"},
    {TMessage::LogFolderNotLocked,
     "[Error]cannot lock the destination folder",
     "[Error]変換先フォルダをロックできない"},
    {TMessage::StatusFolderNotLocked,
     "Not converted: cannot lock the destination folder ({1}): {2}",
     "変換先フォルダをロックできないため変換しません({1})：{2}"},
    {TMessage::LogNoMemory,
     "[Error]out of memory",
     "[Error]メモリ不足"},
    {TMessage::StatusNoMemory,
     "Not converted: out of memory ({1}): {2}",
     "メモリが不足したため変換しません({1})：{2}"},
    {TMessage::LogOldVersion,
     "[Error]old version not supported",
     "[Error]未対応の古いバージョン"},
    {TMessage::StatusOldVersion,
     "The version ({1}) of the source file is too old to convert: {2}",
     "変換元ファイルのバージョン({1})は古いため変換できません：{2}"},
    {TMessage::LogNoDrawingData,
     "[Error]cannot read the drawing data",
     "[Error]図面データが読めない"},
    {TMessage::StatusNoDrawingData,
     "Not converted: cannot read the drawing data of the source file ({1}): {2}",
     "変換元ファイルの図面データが読めないため変換しません({1})：{2}"},
    {TMessage::LogPartialLoad,
     "[Warning]damaged file? converted anyway",
     "[注意]異常ファイル？変換続行"},
    {TMessage::StatusPartialLoad,
     "The source file cannot be read cleanly. Parts of it may be missing; converting it anyway: {1}",
     "変換元ファイルが正常に開けません。欠落ファイルの可能性がありますが変換を続行します：{1}"},
    {TMessage::LogImagesNotKept,
     "[Error]cannot keep the bound images",
     "[Error]貼付画像を保持できない"},
    {TMessage::StatusImagesNotKept,
     "Not converted: cannot write the bound images into the work folder: {1}",
     "貼り付けられた画像を作業フォルダに書き込めないため変換しません：{1}"},
    {TMessage::LogExplodeLimit,
     "[Error]dissolving the blocks exceeds the memory limit",
     "[Error]ブロック分解のメモリ上限超過"},
    {TMessage::StatusExplodeLimit,
     "Not converted: dissolving the blocks needs more memory than the limit ({1}): {2}",
     "ブロック分解に必要なメモリが上限を超えるため変換しません({1})：{2}"},
    {TMessage::LogDestAppeared,
     "[Error]destination made after the start",
     "[Error]変換開始後に現れた変換先"},
    {TMessage::StatusDestAppeared,
     "Not converted: the destination file was made after the conversion started: {1}",
     "変換先ファイルが変換開始後に作成されたため変換しません：{1}"},
    {TMessage::LogSaveFailed,
     "[Error]cannot make the destination file",
     "[Error]変換先ファイル作成失敗"},
    {TMessage::StatusSaveFailed,
     "Making the destination file failed (destination unknown, disk full...): {1}",
     "変換先ファイルの作成に失敗しました（変換先不明,容量不足等）：{1}"},
    {TMessage::LogBackupFailed,
     "[Error]backup of the previous file failed",
     "[Error]以前のファイルのバックアップ失敗"},
    {TMessage::StatusBackupFailed,
     "Not converted: the backup of the previous file failed: {1}",
     "以前のファイルのバックアップに失敗したため変換しません：{1}"},
    {TMessage::StatusReading,
     "Reading ({1}): {2}",
     "読み込み中です({1})：{2}"},
    {TMessage::StatusSaving,
     "Saving ({1}): {2}",
     "ファイル保存中です({1})：{2}"},
    {TMessage::StatusDissolving,
     "Dissolving the blocks",
     "ブロック分解中です"},
    {TMessage::StatusTrimming,
     "Converting ({1}/{2})",
     "ファイル変換中です（{1}／{2}）"},
    {TMessage::StageOpening,
     "opening",
     "ファイルを開く段階"},
    {TMessage::StageHeader,
     "header",
     "ヘッダー"},
    {TMessage::StageEntities,
     "entity list",
     "図形一覧"},
    {TMessage::StageBlockDefs,
     "block definition list",
     "ブロック定義一覧"},
    {TMessage::StageImages,
     "bound images",
     "貼付画像"},
    {TMessage::StageBlockTree,
     "block tree",
     "ブロックの構成"},
    {TMessage::StageComplete,
     "complete drawing",
     "図面全体"},
    {TMessage::ReasonInStage,
     "{1} {2}",
     "{1}：{2}"},
    {TMessage::ReasonInside,
     "{1} inside {2}",
     "{2}の途中で{1}"},
    {TMessage::ReasonAtOffset,
     "{1} at offset {2}",
     "{1}（オフセット {2}）"},
    {TMessage::ReadingStage,
     "the {1}",
     "{1}"},
    {TMessage::ReadingEntity,
     "entity {1} of {2}{3}",
     "図形 {1}／{2}{3}"},
    {TMessage::ReadingInDefinition,
     " of block definition {1}",
     "（ブロック定義 {1}）"},
    {TMessage::ReadingDefinition,
     "block definition {1} of {2}",
     "ブロック定義 {1}／{2}"},
    {TMessage::ReadCutOff,
     "cut off",
     "ファイルが切れています"},
    {TMessage::ReadEndsEarly,
     "the file ends {1} bytes early",
     "ファイルが {1} バイト足りません"},
    {TMessage::ReadUnknownClass,
     "unknown object class tag",
     "不明なオブジェクトの種類があります"},
    {TMessage::ReadTextTooLong,
     "a text of {1} code units is longer than this program reads",
     "{1} 文字分の文字列は長すぎて読めません"},
    {TMessage::ReadEntityCount,
     "the entity count {1} is too large",
     "図形の数 {1} が大きすぎます"},
    {TMessage::ReadDefinitionCount,
     "the definition count {1} is too large",
     "ブロック定義の数 {1} が大きすぎます"},
    {TMessage::ReadVersionTooOld,
     "the drawing's version {1} is older than {2}",
     "図面のバージョン {1} は {2} より古いです"},
    {TMessage::ReadFailed,
     "cannot read the file: {1}",
     "ファイルを読めません：{1}"},
    {TMessage::OpenFailed,
     "cannot open the file: {1}",
     "ファイルを開けません：{1}"},
    {TMessage::OutOfMemory,
     "out of memory",
     "メモリ不足"},
    {TMessage::BlocksTooManyNodes,
     "the block inserts nest into more than {1} placements",
     "ブロックの入れ子の配置が {1} 個を超えます"},
    {TMessage::BlocksTooMuchMemory,
     "dissolving the block inserts needs about {1} MiB, more than the limit of {2} MiB",
     "ブロックの分解に約 {1} MiB 必要で、上限の {2} MiB を超えます"},
    {TMessage::BlocksTooManyCopies,
     "dissolving the block inserts would make more than {1} entities",
     "ブロックを分解すると図形が {1} 個を超えます"},
    {TMessage::BlocksNestTooDeep,
     "the block inserts nest too deeply",
     "ブロックの入れ子が深すぎます"},
    {TMessage::WriteVersion,
     "version {1} cannot be written",
     "バージョン {1} では書き込めません"},
    {TMessage::WriteOddUnicode,
     "a Unicode text of an odd number of bytes cannot be written",
     "奇数バイトの Unicode 文字列は書き込めません"},
    {TMessage::WriteUnicodeTooLong,
     "a text of {1} code units is longer than the format can hold",
     "{1} 文字分の文字列は形式に収まりません"},
    {TMessage::WriteTextTooLong,
     "a text of {1} bytes is longer than the format can hold",
     "{1} バイトの文字列は形式に収まりません"},
    {TMessage::WriteUnicodeAsShiftJis,
     "a Unicode text would read back as a Shift-JIS text of 65534 bytes",
     "Unicode の文字列が 65534 バイトの Shift-JIS 文字列として読まれてしまいます"},
    {TMessage::WriteShiftJisAsUnicode,
     "a Shift-JIS text of 65534 bytes would read back as a Unicode text",
     "65534 バイトの Shift-JIS 文字列が Unicode の文字列として読まれてしまいます"},
    {TMessage::WriteReadBack,
     "cannot read the new file back: {1}",
     "新しいファイルを読み直せません：{1}"},
    {TMessage::WriteGiveBackRoom,
     "cannot give back the room set aside: {1}",
     "確保した領域を戻せません：{1}"},
    {TMessage::WriteFailed,
     "write failed: {1}",
     "書き込みに失敗しました：{1}"},
    {TMessage::WriteImageNotKept,
     "the bytes of bound image {1} could not be kept when the drawing was read",
     "貼付画像 {1} のデータを図面の読み込み時に保持できませんでした"},
    {TMessage::WriteImageUnreadable,
     "cannot read the work file of the bound image {1}",
     "貼付画像の作業ファイル {1} を読めません"},
    {TMessage::WriteImageShort,
     "the work file of the bound image {1} ended early",
     "貼付画像の作業ファイル {1} が途中で終わっています"},
    {TMessage::SaveCreate,
     "cannot create a file in the destination folder: {1}",
     "変換先フォルダにファイルを作成できません：{1}"},
    {TMessage::SaveSetMode,
     "cannot set the permissions of the new file: {1}",
     "新しいファイルの権限を設定できません：{1}"},
    {TMessage::SaveSync,
     "cannot flush the new file: {1}",
     "新しいファイルをディスクに書き出せません：{1}"},
    {TMessage::SaveClose,
     "cannot close the new file: {1}",
     "新しいファイルを閉じられません：{1}"},
    {TMessage::SaveRename,
     "cannot move the new file into place: {1}",
     "新しいファイルを所定の位置に置けません：{1}"},
    {TMessage::SaveWrite,
     "cannot write the new file: {1}",
     "新しいファイルを書き込めません：{1}"},
    {TMessage::LockFailed,
     "cannot lock the folder {1}: {2}",
     "フォルダ {1} をロックできません：{2}"},
    {TMessage::PathFailed,
     "{1}: {2}",
     "{1}：{2}"},
    {TMessage::DryRunNote,
     "Dry run: no file was written, renamed, copied or deleted.",
     "試行のみ：ファイルの書き込み・名前の変更・コピー・削除は行っていません"},
    {TMessage::ReportNotWritten,
     "vellimor: cannot write the report {1}",
     "vellimor: 報告を書き込めません：{1}"},
    {TMessage::ReportIsFolder,
     "--report names a folder, not a file: {1}",
     "--report にフォルダが指定されています（ファイルを指定してください）：{1}"},
    {TMessage::ReportHoldsDrawing,
     "vellimor: --report {1} holds a drawing; name another file",
     "vellimor: --report {1} は図面ファイルです。別のファイルを指定してください"},
    {TMessage::ReportIsSource,
     "vellimor: --report {1} is the source {2} of the run; name another file",
     "vellimor: --report {1} は変換元ファイル {2} です。別のファイルを指定してください"},
    {TMessage::ReportIsDestination,
     "vellimor: --report {1} is where the run writes the result of {2}; name another file",
     "vellimor: --report {1} は {2} の変換先です。別のファイルを指定してください"},
    {TMessage::ReportIsKept,
     "vellimor: --report {1} is where the run keeps the file now at {2}; name another file",
     "vellimor: --report {1} は {2} にある以前のファイルを残す先です。別のファイルを指定してください"},
    {TMessage::PictureNotWritten,
     "vellimor: cannot write the picture {1}",
     "vellimor: 図を書き込めません：{1}"},
    {TMessage::PicturePaperFrame,
     "paper frame",
     "用紙枠"},
    {TMessage::PictureDeleted,
     "deleted: outside the paper",
     "削除（用紙の外）"},
    {TMessage::JwwtoolUsage,
     "Usage: jwwtool COMMAND ARGUMENT...\n"
     "Looks into Jw_cad drawings (.jww) and converts them.\n"
     "\n"
     "Commands:\n"
     "  info FILE                    one JSON object describing the drawing\n"
     "  dump FILE                    one JSON line per drawing-order entry\n"
     "  resave IN OUT [--version=V]  load and save without trimming, under the\n"
     "                               drawing's own version or V (220 to 65535)\n"
     "  trim IN OUT                  load, dissolve block inserts, delete what lies\n"
     "                               outside the paper and save\n"
     "  render IN OUT.svg [--trimmed]  draw the drawing as SVG; with --trimmed\n"
     "                               what the trimming deletes in its own colour\n"
     "\n"
     "Options:\n"
     "  -h, --help                   show this help and exit\n"
     "  -V, --version                show the version and exit\n"
     "\n"
     "Texts of a drawing are shown in UTF-8; its own bytes are never converted.\n"
     "Exit status: 0 done, 1 the drawing could not be read or saved completely,\n"
     "2 a usage problem.\n",
     "使い方: jwwtool コマンド 引数...\n"
     "Jw_cad 図面 (.jww) の中を調べ、変換します。\n"
     "\n"
     "コマンド:\n"
     "  info ファイル                図面を表す JSON オブジェクトを一つ出力する\n"
     "  dump ファイル                描画順の項目ごとに JSON を一行出力する\n"
     "  resave 入力 出力 [--version=V]  削除せずに読み込んで保存する。バージョンは\n"
     "                               図面のまま、または V (220～65535)\n"
     "  trim 入力 出力               読み込み、ブロックを分解し、用紙の外にあるものを\n"
     "                               削除して保存する\n"
     "  render 入力 出力.svg [--trimmed]  図面を SVG の図にする。--trimmed で削除される\n"
     "                               ものを別の色で描く\n"
     "\n"
     "オプション:\n"
     "  -h, --help                   この説明を表示して終了する\n"
     "  -V, --version                バージョンを表示して終了する\n"
     "\n"
     "図面の文字は UTF-8 で表示します。図面のバイトそのものは変えません。\n"
     "終了ステータス: 0 完了、1 図面を完全には読めないか保存できなかった、\n"
     "2 使い方の誤り。\n"},
    {TMessage::JwwtoolCommand, "COMMAND", "コマンド"},
    {TMessage::JwwtoolFile, "FILE", "ファイル"},
    {TMessage::JwwtoolIn, "IN", "入力"},
    {TMessage::JwwtoolOut, "OUT", "出力"},
    {TMessage::JwwtoolLoadFailed,
     "jwwtool: {1}: load failed: {2}",
     "jwwtool: {1}: 読み込みに失敗しました: {2}"},
    {TMessage::JwwtoolLoadFailedIn,
     "jwwtool: {1}: load failed in the {2}: {3}",
     "jwwtool: {1}: 読み込みに失敗しました ({2}): {3}"},
    {TMessage::JwwtoolSaveFailed,
     "jwwtool: {1}: save failed: {2}",
     "jwwtool: {1}: 保存に失敗しました: {2}"},
    {TMessage::JwwtoolNotDissolved,
     "jwwtool: {1}: the block inserts cannot be dissolved: {2}",
     "jwwtool: {1}: ブロックを分解できません: {2}"},
    {TMessage::JwwtoolBadVersion,
     "--version takes a number from 220 to 65535, not '{1}'",
     "--version には 220～65535 の数を指定してください（'{1}' は使えません）"},
    {TMessage::JwwtoolTrimSummary,
     "{1}: {2} entities, {3} copies from block inserts, {4} deleted, {5} kept",
     "{1}: 要素 {2}、ブロック分解による複写 {3}、削除 {4}、残り {5}"},
    {TMessage::JwwtoolNotWritten,
     "jwwtool: cannot write {1}",
     "jwwtool: 書き込めません：{1}"},
    {TMessage::WindowSourceList,
     "Source files:",
     "変換元ファイル一覧："},
    {TMessage::WindowAdd,
     "&Add",
     "追加(&A)"},
    {TMessage::WindowRemove,
     "&Remove",
     "解除(&R)"},
    {TMessage::WindowClearAll,
     "&Clear all",
     "全解除(&C)"},
    {TMessage::WindowStart,
     "&Start",
     "変換開始(&G)"},
    {TMessage::WindowExit,
     "E&xit",
     "終了(&X)"},
    {TMessage::WindowDestination,
     "Destination:",
     "変換先："},
    {TMessage::WindowDestSame,
     "Create in the same folder",
     "同じフォルダに作成"},
    {TMessage::WindowDestNumbered,
     "Create in the destination folder (~number after a repeated name)",
     "指定フォルダに作成（同一ファイル名の後に~番号を付加）"},
    {TMessage::WindowDestPrefixed,
     "Create in the destination folder (number_ before every name)",
     "指定フォルダに作成（全ファイル名の先頭に番号_を付加）"},
    {TMessage::WindowDestFolder,
     "Destination folder:",
     "指定フォルダ："},
    {TMessage::WindowBrowse,
     "Browse...",
     "参照"},
    {TMessage::WindowOnExisting,
     "When the destination has a file of the same name",
     "変換先に同一ファイル名があった場合"},
    {TMessage::WindowOverwrite,
     "Overwrite",
     "上書き"},
    {TMessage::WindowPreviousToBak,
     "Make the previous file BAK",
     "以前のファイルをBAKにする"},
    {TMessage::WindowPreviousToBk,
     "Make the previous files BK1-BK5 (BK1: latest, BK5: oldest)",
     "以前のファイルをBK1～BK5にする(BK1:直前、BK5:古)"},
    {TMessage::WindowPreviousCopied,
     "Copy the previous file into the move-to folder, overwriting",
     "以前のファイルを移動先フォルダへ上書きコピー"},
    {TMessage::WindowMoveFolder,
     "Move-to folder:",
     "移動先フォルダ："},
    {TMessage::WindowPageSources,
     "Sources → Start",
     "変換元の設定→変換開始"},
    {TMessage::WindowPageDestination,
     "Destination",
     "変換先の設定"},
    {TMessage::WindowPageLog,
     "Log",
     "変換ログ"},
    {TMessage::WindowClearQuestion,
     "This clears the whole source file list. Are you sure?",
     "変換元ファイル一覧を全て解除します。よろしいですか？"},
    {TMessage::WindowCloseDuringRun,
     "Converting. The file in hand is saved, then the conversion stops and the program ends. Are you sure?",
     "変換中です。変換中のファイルを保存してから中断し、終了します。よろしいですか？"},
    {TMessage::WindowOpenTitle,
     "Choose the files to convert",
     "変換ファイル選択"},
    {TMessage::WindowOpenFilter,
     "Jw_cad drawing files (*.jww)",
     "Jw_cad図面ファイル(*.jww)"},
    {TMessage::WindowDestFolderTitle,
     "Choose the destination folder",
     "変換先フォルダの指定"},
    {TMessage::WindowMoveFolderTitle,
     "Choose the move-to folder",
     "移動先フォルダの指定"},
    {TMessage::WindowEndSessionReason,
     "Saving the file being converted. The program ends once it is saved.",
     "変換中のファイルを保存しています。保存後に終了します。"},
    {TMessage::WindowYes,
     "&Yes",
     "はい(&Y)"},
    {TMessage::WindowNo,
     "&No",
     "いいえ(&N)"},
};
// clang-format on

constexpr bool CatalogueInOrder() {
    std::size_t i = 0;
    for (const TCatalogueEntry& e : Catalogue) {
        if (static_cast<std::size_t>(e.Id) != i++)
            return false;
    }
    return i == static_cast<std::size_t>(TMessage::Count);
}
static_assert(CatalogueInOrder(), "one catalogue entry per TMessage, in the enum's order");

} // namespace

namespace {

// text with "{n}" replaced by the n-th of args.
template <class TArgs> std::string Filled(std::string_view text, const TArgs& args) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{' && i + 2 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9' &&
            text[i + 2] == '}') {
            std::size_t n = std::size_t(text[i + 1] - '1');
            if (n < args.size()) {
                out += *(args.begin() + std::ptrdiff_t(n));
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string_view TextIn(TLanguage language, TMessage id) {
    const TCatalogueEntry& entry = Catalogue[static_cast<std::size_t>(id)];
    return language == TLanguage::Japanese ? entry.Japanese : entry.English;
}

} // namespace

std::string MessageIn(TLanguage language, TMessage id,
                      std::initializer_list<std::string_view> args) {
    return Filled(TextIn(language, id), args);
}

std::string MessageIn(TLanguage language, TMessage id, const std::vector<std::string>& args) {
    return Filled(TextIn(language, id), args);
}

std::string Message(TMessage id, std::initializer_list<std::string_view> args) {
    return MessageIn(CurrentLanguage(), id, args);
}

std::string UsageText(TMessage usage) {
    const bool windows = platform::ThisSystem == platform::TSystem::Windows;
    return Message(usage, {Message(windows ? TMessage::StopKeysWindows : TMessage::StopKeysPosix),
                           Message(windows ? TMessage::LanguageWindows : TMessage::LanguagePosix)});
}

} // namespace vellimor
