// TJwwData: one Jw_cad drawing in memory, with its exact JWW reading and
// writing, the block tree and the block explosion.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "jww/bindimage.h"
#include "jww/jwwtype.h"

namespace vellimor {

class ByteReader;
class ByteWriter;
struct TPlacement;
struct TStreamState;

// How far the last load got before it stopped.
enum class TLoadStage {
    NotStarted, // the file could not be opened
    Header,     // inside the header section
    Entities,   // inside the drawing's entity list
    BlockDefs,  // inside the block definition list
    Images,     // inside the bound-image section
    BlockTree,  // building the block tree
    Complete,   // everything was read
};

// Plain English name of a stage ("header", "entity list", ...), for messages.
const char* LoadStageName(TLoadStage stage);

// Why the last load or save answered false, and where.
struct TJwwError {
    bool Failed = false;
    TLoadStage Stage = TLoadStage::NotStarted;
    int64_t Offset = -1; // byte offset in the file, -1 when unknown
    std::string Message; // plain English, e.g. "cut off inside entity 1,234 at offset 0x1F2A0"
};

// The document holds its drawing-order list and the seven entity arrays with
// their counts as its own fields (Orders, Lines, LineCount, ...); the used
// length of Orders is Header.ObjectCount.
class TJwwData : public TEntJwwLists {
  public:
    // A document with a store of its own (without a work folder until an
    // image needs one).
    TJwwData();
    // A document that uses the program's store.
    explicit TJwwData(TBindImageStore& images);
    virtual ~TJwwData();
    TJwwData(const TJwwData&) = delete;
    TJwwData& operator=(const TJwwData&) = delete;

    // Every field to its default, every table and array empty.
    void Reset();
    // Empties the block definitions' lists, then Reset.
    void Clear();
    // Gives the fixed header tables their full lengths with every entry zero,
    // as reading a header does; a drawing built in memory needs this before
    // it can be saved.
    void SizeTables();

    // True when the file opens and begins with the 8 bytes "JwwData.".
    static bool IsJwwFile(const std::string& path);
    // Replaces the document by the drawing in the file. True only when the
    // whole object stream was read and the version is 220 or later; after a
    // false answer the document keeps what was read and LastError says why.
    bool LoadFromFile(const std::string& path);
    // The same from bytes in memory (tests and fuzzing).
    bool LoadFromBytes(const void* data, std::size_t size);
    // Writes the drawing as a JWW file of the given version. The file is
    // written to a temporary file beside path and renamed over it only when
    // complete, so a failure leaves any previous file at path untouched.
    bool SaveToFile(const std::string& path, int32_t version);
    // The same into memory; answers false when the document cannot be written.
    bool SaveToBytes(std::vector<unsigned char>& out, int32_t version);

    // Header section and object stream.
    void ReadHeader(ByteReader& in);
    void WriteHeader(ByteWriter& out, int32_t version);
    void ReadObjectStream(ByteReader& in);
    void WriteObjectStream(ByteWriter& out, int32_t version);

    // Flattens every insert into BlockTree with composed placement maps and
    // marks and renumbers the definitions in use. Answers false when the tree
    // would exceed MaxBlockTreeNodes (the tree is then left empty).
    bool BuildBlockTree();
    // The number under which a block number is written.
    int32_t MapBlockNumber(int32_t number) const;

    // Dissolves every block insert into transformed copies of its definition's
    // entities, then drops the inserts, the definitions and the tree.
    bool ExplodeBlocks();
    bool ExplodeSen(const TEntJwwSen& e, bool keepLayers, uint16_t layer, uint16_t group,
                    const TPlacement& m);
    bool ExplodeEnko(const TEntJwwEnko& e, bool keepLayers, uint16_t layer, uint16_t group,
                     const TPlacement& m);
    bool ExplodeTen(const TEntJwwTen& e, bool keepLayers, uint16_t layer, uint16_t group,
                    const TPlacement& m);
    bool ExplodeMoji(const TEntJwwMoji& e, bool keepLayers, uint16_t layer, uint16_t group,
                     const TPlacement& m);
    bool ExplodeSunpou(const TEntJwwSunpou& e, bool keepLayers, uint16_t layer, uint16_t group,
                       const TPlacement& m);
    bool ExplodeSolid(const TEntJwwSolid& e, bool keepLayers, uint16_t layer, uint16_t group,
                      const TPlacement& m);

    // Appends a record to the document's array of its kind and an Orders
    // entry for it, keeping counts and Header.ObjectCount in step.
    void AppendSen(const TEntJwwSen& e);
    void AppendEnko(const TEntJwwEnko& e);
    void AppendTen(const TEntJwwTen& e);
    void AppendMoji(const TEntJwwMoji& e);
    void AppendSunpou(const TEntJwwSunpou& e);
    void AppendSolid(const TEntJwwSolid& e);
    void AppendBlock(const TEntJwwBlock& e);

    TBindImageStore& Images() { return *ImageStore; }

    // Parts of the object stream after the drawing's entity list.
    void ReadBlockDefList(ByteReader& in, TStreamState& st);
    void WriteBlockDefList(ByteWriter& out, TStreamState& st,
                           const std::unordered_map<int32_t, int32_t>& blockNumbers);
    void ReadImageSection(ByteReader& in);
    void WriteImageSection(ByteWriter& out);
    // MapBlockNumber for every block number that a definition carries.
    std::unordered_map<int32_t, int32_t> WrittenBlockNumbers() const;

    // Document fields.
    TEntJwwHeader Header;
    std::vector<TEntJwwLayerGroup> LayerGroups;     // 16 after a header was read
    std::vector<TEntJwwLayer> Layers;               // 256: group g layer l is g*16+l
    std::vector<TEntJwwColorNo> PenColors;          // 10
    std::vector<TEntJwwLineTypeNo> LineTypes;       // 8
    std::vector<TEntJwwRandomLineNo> RandomLines;   // 5
    std::vector<TEntJwwLineTypeNo> DoubleLineTypes; // 4
    std::vector<TEntJwwColorExNo> ColorsEx;         // 257
    std::vector<TEntJwwLineTypeExNo> LineTypesEx;   // 33
    std::vector<TEntJwwTextKind> TextKinds;         // 10

    std::vector<TEntJwwBlockDef> BlockDefs;
    int32_t BlockDefCount = 0;
    std::vector<TEntJwwBlockTree> BlockTree;
    int32_t BlockTreeCount = 0;
    int32_t UsedBlockDefCount = 0;

    // What stopped the last load or save.
    TJwwError LastError;

  private:
    std::unique_ptr<TBindImageStore> OwnStore;
    TBindImageStore* ImageStore = nullptr;
};

// Ceilings on what a file may make the reader build: the nodes of the block
// tree, and the entities that dissolving all inserts would copy.
constexpr int64_t MaxBlockTreeNodes = 10'000'000;
constexpr int64_t MaxExplodedEntities = 20'000'000;

} // namespace vellimor
