// Atlas packing shared by the art tools (skelpack for skeleton pages, picpack for the screens'
// picture atlases): trimming a picture to what must be stored, placing stored rectangles on as
// small a page as they fit (turned when that packs tighter, if allowed), and writing the page
// image and its region lines in our atlas text format (docs/atlas.md). Owned by the asset
// pipeline. Single-threaded command-line code: failures are reported by the caller's tool.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "eng/renderer/Texture2D.h"

namespace atlaspack {

/// One picture to store: its pixels (straight alpha, rows from the top) and, once trimmed and
/// placed, what of it is stored and where.
struct Picture {
    std::string name;
    eng::Image image;
    int tx = 0, ty = 0, tw = 0, th = 0;  ///< the stored rectangle of `image`
    bool extend = false;                 ///< the rest repeats the rectangle's edge pixels
    int page = 0, x = 0, y = 0;          ///< top-left of the stored rectangle on its page
    bool rotated = false;                ///< stored turned 90 degrees clockwise
};

enum class Trim {
    None,         ///< stored whole
    Transparent,  ///< fully transparent rows and columns at the borders left out
    Edges,        ///< border rows and columns left out while the edge that stays repeats them
                  ///< exactly (a flat or flat-bordered picture; stored on a page of its own)
};

/// Cuts `p` down to what must be stored. Transparent trimming keeps `margin` transparent pixels
/// round the painted part where the picture has them (so that filtering at the edge of what is
/// drawn samples the same pixels as the whole picture did); an empty picture keeps one pixel.
void trim(Picture& p, Trim mode, int margin = 0);

struct PackOptions {
    int padding = 2;          ///< free pixels between stored rectangles and along the page's edges
    bool rotate = false;      ///< pictures may be turned when that packs tighter
    int maxPage = 2048;       ///< longest page side
    bool powerOfTwo = false;  ///< page sides are powers of two (else any size that fits)
};

/// Places every picture on one page as small as they fit (least area); false when they do not
/// fit one page of maxPage. Sets each picture's page (0), x, y and rotated, and the page size.
bool packOnePage(std::vector<Picture*>& pictures, const PackOptions& opt, int& pageW, int& pageH);

/// Places the pictures on as many maxPage x maxPage pages as they need; the number of pages, or 0
/// when a picture is larger than a page.
int packPages(std::vector<Picture*>& pictures, const PackOptions& opt);

/// The page image: every picture of that page at its place, optionally premultiplied, and with
/// its stored rectangle's edge pixels repeated into `extrude` pixels of the padding round it.
eng::Image pageImage(const std::vector<Picture>& pictures, int page, int pageW, int pageH, bool premultiply,
                     int extrude);

/// The picture's region line ("region NAME x=.. y=.. w=.. h=.." with the trim, turn and edge
/// fields it needs); names with blanks are quoted.
std::string regionLine(const Picture& p);

/// Encodes a page as PNG the way the game reads fastest: no row filters, deflate level `level`.
/// Empty on failure.
std::vector<uint8_t> encodePage(const eng::Image& page, int level);

/// Writes bytes through a temporary file and a rename; false on failure.
bool writeFile(const std::string& path, const std::string& bytes);

}  // namespace atlaspack
