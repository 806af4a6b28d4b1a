// jwwtool: inspects and converts JWW drawings.
//   jwwtool info FILE                 one JSON object describing the drawing
//   jwwtool dump FILE                 one JSON line per drawing-order entry
//   jwwtool resave IN OUT [--version=V]  load and save without trimming
//   jwwtool trim IN OUT               load, delete what lies outside the paper, save
//   jwwtool render IN OUT.svg [--trimmed]  a picture; with --trimmed what trimming deletes
// Texts are shown in UTF-8, from either string form; the drawing's own bytes
// are never converted. info says which form the drawing's strings use.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "blocks/blocktree.h"
#include "blocks/explode.h"
#include "cli/options.h"
#include "cli/usageerror.h"
#include "document/drawingtexts.h"
#include "document/jwwdata.h"
#include "document/settingstexts.h"
#include "jww/jwwfile.h"
#include "jww/jwwversion.h"
#include "jww/saveplan.h"
#include "messages/messages.h"
#include "picture/svgpicture.h"
#include "platform/process.h"
#include "platform/terminal.h"
#include "text/jwwtext.h"
#include "text/sjis.h"
#include "trim/cutoutside.h"

using namespace vellimor;

namespace {

using TJson = nlohmann::ordered_json;

// Everything jwwtool prints goes through the platform's console text: UTF-16
// on a Windows console, so that Japanese shows whatever its code page, and
// elsewhere (a redirected stream, every stream on POSIX) the UTF-8 bytes with
// lines ending in a line feed alone.

// One JSON object as a line of text; bytes that are not UTF-8 (a path given
// on the command line) are replaced rather than refused.
std::string JsonLine(const TJson& o) {
    return o.dump(-1, ' ', false, TJson::error_handler_t::replace);
}

// Lines for standard output, written in large pieces: a dump has a line per
// entity.
class TLineOutput {
  public:
    TLineOutput() = default;
    ~TLineOutput() { Flush(); }
    TLineOutput(const TLineOutput&) = delete;
    TLineOutput& operator=(const TLineOutput&) = delete;

    void Add(std::string_view line) {
        Pending += line;
        Pending += '\n';
        if (Pending.size() >= PieceBytes)
            Flush();
    }
    void Flush() {
        if (!Pending.empty())
            platform::WriteText(stdout, Pending);
        Pending.clear();
    }

  private:
    static constexpr std::size_t PieceBytes = std::size_t(1) << 16;
    std::string Pending;
};

// A message line on standard error.
void Complain(std::string_view text) {
    platform::WriteLine(stderr, text);
}

void AddHead(TJson& o, const TEntJwwBase& b) {
    o["group"] = b.Group;
    o["penStyle"] = b.PenStyle;
    o["penColor"] = b.PenColor;
    o["penWidth"] = b.PenWidth;
    o["layer"] = b.Layer;
    o["layerGroup"] = b.LayerGroup;
    o["flags"] = b.Flags;
}

const char* FormName(TTextForm form) {
    return form == TTextForm::Unicode ? "Unicode" : "Shift-JIS";
}

// The form of every string of the drawing, or "mixed" when they differ.
std::string StringForm(const TJwwData& doc) {
    const TTextForm form = doc.TextForm();
    bool mixed = false;
    ForEachDrawingText(doc, [&](const TJwwText& t) { mixed = mixed || t.Form != form; });
    return mixed ? "mixed" : FormName(form);
}

int Info(const std::string& path) {
    TBindImageStore store;
    TJwwData doc(store);
    TBlockCosts blockCosts;
    const TStatus load = LoadFromFile(doc, path, &blockCosts);
    const bool ok = bool(load);
    TJson o;
    o["file"] = path;
    o["loaded"] = ok;
    if (!ok) {
        o["failedIn"] = LoadStageName(load.Stage);
        o["error"] = load.Message;
        if (load.Offset >= 0)
            o["errorOffset"] = load.Offset;
    }
    o["signature"] = SjisToUtf8(doc.Header.Signature);
    o["version"] = doc.Header.Version;
    o["paperSize"] = doc.Header.PaperSize;
    o["stringForm"] = StringForm(doc);
    o["memo"] = JwwTextToUtf8(doc.Header.Memo);
    std::vector<std::string> groups, layers;
    for (const auto& g : doc.LayerGroups)
        groups.push_back(JwwTextToUtf8(g.Name));
    for (const auto& l : doc.Layers)
        layers.push_back(JwwTextToUtf8(l.Name));
    o["layerGroupNames"] = groups;
    o["layerNames"] = layers;
    o["objectCount"] = doc.ObjectCount();
    o["lines"] = doc.LineCount();
    o["arcs"] = doc.ArcCount();
    o["points"] = doc.PointCount();
    o["texts"] = doc.TextCount();
    o["dimensions"] = doc.DimensionCount();
    o["solids"] = doc.SolidCount();
    o["inserts"] = doc.InsertCount();
    o["blockDefinitions"] = doc.BlockDefCount();
    const TSavePlan plan = PlanSave(doc);
    o["usedBlockDefinitions"] = std::count(plan.DefWritten.begin(), plan.DefWritten.end(), true);
    int64_t defEntities = 0;
    for (const auto& d : doc.BlockDefs)
        defEntities += d.EntityCount();
    o["blockDefinitionEntities"] = defEntities;
    std::vector<TEntJwwBlockTree> tree;
    const bool treeBuilt = bool(BuildBlockTree(doc, tree, NoExplodeMemoryLimit, blockCosts));
    o["blockTreeNodes"] = treeBuilt ? int64_t(tree.size()) : 0;
    o["boundImages"] = int64_t(doc.BoundImages.size());
    // The settings the drawing keeps as texts, by name; a name given twice
    // shows its last value.
    TJson settings = TJson::object();
    for (const TDrawingSetting& s : DrawingSettings(doc))
        settings[s.Name] = s.Value;
    o["settings"] = settings;
    platform::WriteLine(stdout, JsonLine(o));
    return ok ? 0 : 1;
}

int Dump(const std::string& path) {
    TBindImageStore store;
    TJwwData doc(store);
    const TStatus load = LoadFromFile(doc, path);
    const bool ok = bool(load);
    TLineOutput out;
    static const char* kinds[] = {"none", "line",      "arc",   "point",
                                  "text", "dimension", "solid", "insert"};
    for (int32_t i = 0; i < doc.ObjectCount(); ++i) {
        const TEntJwwOrder& e = doc.Orders()[std::size_t(i)];
        TJson o;
        o["kind"] = e.Kind >= 0 && e.Kind <= 7 ? kinds[e.Kind] : "?";
        o["index"] = e.Index;
        auto idx = std::size_t(e.Index);
        switch (e.Kind) {
        case KindSen: {
            const auto& r = doc.Lines()[idx];
            AddHead(o, r.Base);
            o["coords"] = std::vector<double>{r.StartX, r.StartY, r.EndX, r.EndY};
            break;
        }
        case KindEnko: {
            const auto& r = doc.Arcs()[idx];
            AddHead(o, r.Base);
            o["coords"] = std::vector<double>{r.CenterX,  r.CenterY, r.Radius,  r.StartAngle,
                                              r.ArcAngle, r.Tilt,    r.Flatness};
            o["fullCircle"] = r.FullCircle;
            break;
        }
        case KindTen: {
            const auto& r = doc.Points()[idx];
            AddHead(o, r.Base);
            o["coords"] = std::vector<double>{r.X, r.Y, r.Angle, r.Scale};
            o["code"] = r.Code;
            break;
        }
        case KindMoji: {
            const auto& r = doc.Texts()[idx];
            AddHead(o, r.Base);
            o["coords"] = std::vector<double>{r.StartX, r.StartY, r.EndX,    r.EndY,
                                              r.SizeX,  r.SizeY,  r.Spacing, r.Angle};
            o["textKind"] = r.TextKind;
            o["font"] = JwwTextToUtf8(r.FontName);
            o["text"] = JwwTextToUtf8(r.Text);
            o["form"] = FormName(r.Text.Form);
            break;
        }
        case KindSunpou: {
            const auto& r = doc.Dimensions()[idx];
            AddHead(o, r.Base);
            o["coords"] = std::vector<double>{r.DimLine.StartX, r.DimLine.StartY, r.DimLine.EndX,
                                              r.DimLine.EndY};
            o["sxfMode"] = r.SxfMode;
            o["text"] = JwwTextToUtf8(r.DimText.Text);
            o["form"] = FormName(r.DimText.Text.Form);
            break;
        }
        case KindSolid: {
            const auto& r = doc.Solids()[idx];
            AddHead(o, r.Base);
            o["coords"] =
                std::vector<double>{r.P1X, r.P1Y, r.P2X, r.P2Y, r.P3X, r.P3Y, r.P4X, r.P4Y};
            o["color"] = r.Color;
            break;
        }
        case KindBlock: {
            const auto& r = doc.Inserts()[idx];
            AddHead(o, r.Base);
            o["coords"] = std::vector<double>{r.X, r.Y, r.ScaleX, r.ScaleY, r.Angle};
            o["blockNumber"] = r.BlockNumber;
            break;
        }
        default:
            break;
        }
        out.Add(JsonLine(o));
    }
    out.Flush();
    if (!ok)
        Complain(Message(TMessage::JwwtoolLoadFailed, {path, load.Text()}));
    return ok ? 0 : 1;
}

// Loads in (with what dissolving its blocks takes into blockCosts, when given);
// answers false (with a message) when nothing sensible can be saved: the file
// could not be opened, its header is damaged or refused, or its block
// inserts nest beyond what can be dissolved.
bool LoadForSave(TJwwData& doc, const std::string& in, bool& clean,
                 TBlockCosts* blockCosts = nullptr) {
    const TStatus load = LoadFromFile(doc, in, blockCosts);
    clean = bool(load);
    if (load)
        return true;
    Complain(Message(TMessage::JwwtoolLoadFailedIn,
                     {in, Message(LoadStageText(load.Stage)), load.Text()}));
    TLoadStage s = load.Stage;
    return !(s == TLoadStage::NotStarted || s == TLoadStage::Header || s == TLoadStage::BlockTree);
}

bool Save(const TJwwData& doc, const std::string& out, int32_t version) {
    const TStatus saved = SaveToFile(doc, out, version);
    if (saved)
        return true;
    Complain(Message(TMessage::JwwtoolSaveFailed, {out, saved.Text()}));
    return false;
}

int Resave(const std::string& in, const std::string& out, int32_t version) {
    TBindImageStore store;
    store.CreateWorkFolder();
    TJwwData doc(store);
    bool clean = false;
    if (!LoadForSave(doc, in, clean))
        return 1;
    if (!Save(doc, out, version ? version : doc.Header.Version))
        return 1;
    return clean ? 0 : 1;
}

int Trim(const std::string& in, const std::string& out) {
    TBindImageStore store;
    store.CreateWorkFolder();
    TJwwData doc(store);
    bool clean = false;
    TBlockCosts blockCosts;
    if (!LoadForSave(doc, in, clean, &blockCosts))
        return 1;
    const TExplosion explosion = ExplodeBlocks(doc, blockCosts);
    if (!explosion) {
        Complain(Message(TMessage::JwwtoolNotDissolved, {in, explosion.Status.Text()}));
        return 1;
    }
    const TCutSummary s = CutOutsidePaper(doc, explosion, nullptr);
    if (!Save(doc, out, doc.Header.Version))
        return 1;
    platform::WriteLine(stdout,
                        Message(TMessage::JwwtoolTrimSummary,
                                {in, std::to_string(s.EntitiesBefore), std::to_string(s.Copies),
                                 std::to_string(s.Deleted), std::to_string(s.Kept)}));
    return clean ? 0 : 1;
}

// Draws in as SVG into out, its inserts dissolved; with trimmed, the
// entities the trimming pass deletes in their own colour.
int Render(const std::string& in, const std::string& out, bool trimmed) {
    TBindImageStore store;
    TJwwData doc(store);
    TBlockCosts blockCosts;
    const TStatus load = LoadFromFile(doc, in, &blockCosts);
    if (!load)
        Complain(Message(TMessage::JwwtoolLoadFailedIn,
                         {in, Message(LoadStageText(load.Stage)), load.Text()}));
    const TPictureLegend legend = CatalogueLegend(in);
    const TExplosion explosion = ExplodeBlocks(doc, blockCosts);
    if (!explosion)
        Complain(Message(TMessage::JwwtoolNotDissolved, {in, explosion.Status.Text()}));
    TCutSummary cut;
    if (trimmed)
        cut = CutOutsidePaper(doc, explosion, nullptr);
    const TStatus written =
        WritePictureFile(out, DrawSvgPicture(doc, trimmed ? &cut.DeletedEntries : nullptr, legend));
    if (!written) {
        Complain(Message(TMessage::JwwtoolNotWritten, {written.Text()}));
        return 1;
    }
    return load ? 0 : 1;
}

// The highest version --version takes (the lowest is MinJwwVersion).
constexpr long MaxVersionOption = 65535;

// The parsed command line: one command and its arguments.
struct TToolCommand {
    std::string Name;
    std::string In, Out;
    int32_t Version = 0; // --version, or 0 for the drawing's own
    bool Help = false;
    bool ShowVersion = false;
    bool Trimmed = false;
};

// Parses args; answers the usage error in the current language, or empty.
std::string ParseToolCommand(const std::vector<std::string>& args, TToolCommand& c) {
    CLI::App app("", "jwwtool");
    app.set_help_flag();
    // On Windows too an argument beginning with "/" is a path, not an option.
    app.allow_windows_style_options(false);
    app.allow_extras();
    app.add_flag("-h,--help", c.Help)->disable_flag_override();
    app.add_flag("-V,--version", c.ShowVersion)->disable_flag_override();
    std::string version;
    std::vector<std::string> commandNames;
    for (const char* name : {"info", "dump", "resave", "trim", "render"}) {
        CLI::App* sub = app.add_subcommand(name);
        sub->set_help_flag();
        commandNames.push_back(name);
        const bool two = std::string(name) == "resave" || std::string(name) == "trim" ||
                         std::string(name) == "render";
        // Named in the user's language, as the parser's usage errors name them.
        sub->add_option(Message(two ? TMessage::JwwtoolIn : TMessage::JwwtoolFile), c.In)
            ->required();
        if (two)
            sub->add_option(Message(TMessage::JwwtoolOut), c.Out)->required();
        if (std::string(name) == "resave")
            sub->add_option("--version", version);
        if (std::string(name) == "render")
            sub->add_flag("--trimmed", c.Trimmed)->disable_flag_override();
    }
    if (std::string error = ParseArguments(app, args); !error.empty())
        return error;
    std::vector<std::string> leftovers;
    for (CLI::App* sub : app.get_subcommands()) {
        c.Name = sub->get_name();
        if (std::string error = TakeLeftovers(*sub, leftovers); !error.empty())
            return error;
    }
    if (std::string error = TakeLeftovers(app, leftovers); !error.empty())
        return error;
    if (c.Help || c.ShowVersion)
        return {};
    if (c.Name.empty()) {
        if (leftovers.empty())
            return Message(TMessage::MissingArgument, {Message(TMessage::JwwtoolCommand)});
        return WithSuggestion(Message(TMessage::UnknownCommand, {leftovers[0]}), leftovers[0],
                              commandNames);
    }
    if (!leftovers.empty())
        return Message(TMessage::ExtraArgument, {leftovers[0]});
    if (!version.empty()) {
        char* end = nullptr;
        long v = std::strtol(version.c_str(), &end, 10);
        if (!end || *end || v < MinJwwVersion || v > MaxVersionOption)
            return Message(TMessage::JwwtoolBadVersion, {version});
        c.Version = int32_t(v);
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    SetLanguage(UserLanguage());
    TToolCommand c;
    std::string error = ParseToolCommand(platform::ProgramArguments(argc, argv), c);
    if (int status =
            AnswerBeforeWork("jwwtool", error, c.Help, TMessage::JwwtoolUsage, c.ShowVersion);
        status >= 0)
        return status;
    if (c.Name == "info")
        return Info(c.In);
    if (c.Name == "dump")
        return Dump(c.In);
    if (c.Name == "resave")
        return Resave(c.In, c.Out, c.Version);
    if (c.Name == "render")
        return Render(c.In, c.Out, c.Trimmed);
    return Trim(c.In, c.Out);
}
