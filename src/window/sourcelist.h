// The window's list of source drawings, and the rule by which every way of
// filling it (open dialog, dropped files, command line) takes a name.
#pragma once

#include <string>
#include <vector>

namespace vellimor {

// Sorted source paths, each held once.
class TSourceList {
  public:
    // Takes path when its extension is ".JWW" in any letter case, a file
    // exists there, and the list does not hold it yet (SameEntryName);
    // answers whether it was taken. The list stays sorted.
    bool Offer(const std::string& path);
    // Takes path whatever it names (the run then reports what is wrong with
    // it) unless the list holds it already; answers whether it was taken.
    bool Keep(const std::string& path);
    // A folder offers the ".jww" files directly inside it; anything else is
    // offered as it is. Answers how many entries were taken.
    int OfferPath(const std::string& path);
    // Removes the entries at the given positions (any order, repeats allowed).
    void RemoveAt(std::vector<int> positions);
    // Removes every entry.
    void Clear() { List.clear(); }

    const std::vector<std::string>& Entries() const { return List; }
    int Count() const { return int(List.size()); }

    // The horizontal scroll width of a list showing the entries in a font of
    // fontHeight pixels: (|fontHeight| div 2 + 1) × (m + 1), m being the
    // widest entry in half-width columns (a wide character takes two, as it
    // takes two bytes in Shift-JIS); 0 columns for an empty list.
    int ScrollWidth(int fontHeight) const;

  private:
    std::vector<std::string> List;
};

// The width of UTF-8 text in half-width columns: ASCII and half-width
// katakana take one, every other character two.
int TextColumns(const std::string& text);

} // namespace vellimor
