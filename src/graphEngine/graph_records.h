#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/error.h"

// The diagram side of a model as plain records: where each module's figure
// stands, the figures of a composed module's own inputs and outputs, the bend
// points of links and a composed module's picture. Kept without any window so
// that models can be read, edited and saved headless; the desktop's scenes
// mirror this store.
namespace kavrel {

inline constexpr int kGraphAtomic = 1;
inline constexpr int kGraphComposed = 2;
inline constexpr int kGraphUndefined = 255;

// Positions (x, y) are stored as 32-bit unsigned numbers, of which diagrams
// use 0 … kMaxCoordinate, so that every position is also an int. Placements
// and moves are computed in 64 bits and refused when they leave the range.
inline constexpr int64_t kMaxCoordinate = INT32_MAX;
inline bool coordinateInRange(int64_t v) { return v >= 0 && v <= kMaxCoordinate; }
// Why a placement or a move was refused.
std::string outOfDiagramMessage();
// A placement refused for that reason: the document itself was sound.
struct TOutOfDiagram : Error {
  TOutOfDiagram() : Error(outOfDiagramMessage()) {}
};

struct TInputOutputPersistentRecord {
  int id = 0;
  int width = 0, height = 0, x = 0, y = 0;
  std::string tag;
};

using TBreakPoints = std::vector<std::pair<int, int>>;

struct TLinksPersistentRecord {
  int from_moduleID = 0, from_outputID = 0, to_moduleID = 0, to_inputID = 0;
  TBreakPoints breakPoints;
  std::string tag;
};

struct TPersistentGraphModule {
  int id = 0;
  int parentID = -1;  // -1 for the main module
  int kind = kGraphAtomic;
  std::string imgHexStr;  // a composed module's picture, upper-case hex, kept as given
  int width = 0, height = 0, x = 0, y = 0;
  std::vector<TInputOutputPersistentRecord> inputs;
  std::vector<TInputOutputPersistentRecord> outputs;
  std::vector<TLinksPersistentRecord> links;  // the links drawn in this composed module's diagram
};

// A picture's text as readers take it: trimmed, upper-case, a trailing odd
// digit dropped; "" unless what is left is the hex of a JPEG file's bytes
// (the file's own start marker; whether the rest decodes is the drawer's to see).
std::string readPictureHex(const std::string& text);

// "x,y;x,y" (no trailing ";"); an empty list gives "".
std::string formatBreakPoints(const TBreakPoints& points);
// The inverse, after trimming; throws kavrel::Error on anything else.
TBreakPoints parseBreakPoints(const std::string& text);

// One record per module, by module identifier.
class TGraphRecordStore {
 public:
  // Replaces every record.
  void loadModel(const std::vector<TPersistentGraphModule>& records);
  // The same, taking the records over instead of copying them.
  void loadModel(std::vector<TPersistentGraphModule>&& records);
  void clear() { records_.clear(); order_.clear(); }

  // The record of id, made when missing: the given figure size, placed on a
  // grid of its owner's diagram in creation order.
  TPersistentGraphModule& ensureRecord(int id, int parentID, int kind, int width, int height);
  // A record that ensureRecords makes when missing.
  struct TWantedRecord {
    int id, parentID, kind, width, height;
  };
  // ensureRecord for each in turn, with the figures of each diagram counted
  // once for all of them instead of once for each record made.
  void ensureRecords(const std::vector<TWantedRecord>& wanted);
  TPersistentGraphModule* find(int id);
  const TPersistentGraphModule* find(int id) const;
  void remove(int id);
  bool empty() const { return records_.empty(); }
  // The identifiers recorded, in creation order.
  const std::vector<int>& ids() const { return order_; }

  // The identifiers of the records whose parent is parentID, in creation order.
  std::vector<int> childrenOf(int parentID) const;
  // The records of root and every module below it, root first, in creation order.
  std::vector<TPersistentGraphModule> getModulePersistentStructure(int rootID) const;

  // Whether some module figure of parentID's diagram has its centre exactly at (x, y).
  bool hasModuleCentredAt(int parentID, int x, int y) const;
  // Adds imported records. Throws kavrel::Error with the text of
  // "ADD_OBJECT_STRUCTURE_ERROR_MODULE_EXISTS", adding none, when an id is
  // already known.
  void addRecords(const std::vector<TPersistentGraphModule>& records);

 private:
  // Makes the record of id, the `index`th figure of parentID's diagram.
  TPersistentGraphModule& place(int id, int parentID, int kind, int width, int height, long index);

  std::map<int, TPersistentGraphModule> records_;
  std::vector<int> order_;  // creation order
};

}  // namespace kavrel
