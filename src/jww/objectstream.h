// Shared by the readers and writers of the object stream: the class tags and
// the running index that classes and objects share, count fields and
// the entity lists. Internal to the JWW code.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>

#include "document/entitylists.h"
#include "messages/phrase.h"

namespace vellimor {

class ByteReader;
class ByteWriter;

// The class names of the seven entity kinds (index = kind) and of definitions.
extern const std::array<const char*, 8> EntityClassNames;
constexpr const char* BlockDefClassName = "CDataList";

// Class numbers and the running index of one read or write of a stream.
struct TStreamState {
    int64_t RunningIndex = 1;
    std::array<int64_t, 8> ClassNumber{}; // by kind; 0 = not introduced yet
    int64_t BlockDefClass = 0;
    int32_t Version = 0;
};

// Count fields: a uint16, or 0xFFFF and a uint32.
uint32_t ReadCount(ByteReader& in);
void WriteCount(ByteWriter& out, uint32_t n);
// A class reference to an earlier class.
void WriteClassRef(ByteWriter& out, int64_t classNumber);
// Writes the tag of an object of a class: the new-class tag the first time,
// a class reference afterwards. Advances the running index for a new class.
void WriteClassTag(ByteWriter& out, TStreamState& st, int64_t& classNumber, const char* name);

// Reads count objects of an entity list into lists (appending records and
// Orders entries); inDefinition selects the defaults of points without code.
// A tag that names no entity class fails the read; where names the list
// after the entity's number in the failure's context (its definition).
void ReadEntityList(ByteReader& in, TStreamState& st, TEntityLists& lists, uint32_t count,
                    bool inDefinition, const TPhrase& where);

// Writes the live entities of lists in drawing order. blockNumbers maps a
// block number to the number written (0 for a number it does not hold).
void WriteEntityList(ByteWriter& out, TStreamState& st, const TEntityLists& lists,
                     const std::unordered_map<int32_t, int32_t>& blockNumbers);

} // namespace vellimor
