// Atlas packing shared by the art tools (skelpack for skeleton pages, picpack for the screens'
// picture atlases): trimming a picture to what must be stored, placing stored rectangles on as
// small a page as they fit (turned when that packs tighter, if allowed), and writing the page
// image and its region lines in our atlas text format (docs/atlas.md).
// Single-threaded command-line code: failures are reported by the caller's tool.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "eng/renderer/Texture2D.h"

namespace atlaspack {

/// One stored rectangle of a picture: which part of the picture, and where it is on its page.
struct Piece {
    int tx = 0, ty = 0, tw = 0, th = 0;  ///< the rectangle of the picture it stores
    int page = 0, x = 0, y = 0;          ///< top-left of the stored rectangle on its page
    bool rotated = false;                ///< stored turned 90 degrees clockwise
};

/// One picture to store: its pixels (straight alpha, rows from the top) and, once trimmed and
/// placed, the pieces it is stored in (one, or a few round the paint of a sparse picture).
struct Picture {
    std::string name;
    eng::Image image;
    std::vector<Piece> pieces;
    bool extend = false;  ///< one piece; the rest of the picture repeats its edge pixels
    int scale = 1;        ///< one piece stored `scale` times smaller (a smooth picture)
    eng::Image scaled;    ///< that smaller piece, premultiplied
    /// A picture drawn whole from its one piece (a skeleton part) may name the opaque
    /// rectangle inside it, in picture pixels, which is then drawn unblended (empty: none).
    Piece interior{0, 0, 0, 0};
};

enum class Trim {
    None,         ///< stored whole
    Transparent,  ///< fully transparent rows and columns at the borders left out
    Edges,        ///< border rows and columns left out while the edge that stays repeats them
                  ///< exactly (a flat or flat-bordered picture; stored on a page of its own)
};

/// Cuts `p` down to the one piece that must be stored. Transparent trimming keeps `margin`
/// transparent pixels round the painted part where the picture has them (so that filtering at
/// the edge of what is drawn reads the same pixels as the whole picture did); an empty picture
/// keeps one pixel.
void trim(Picture& p, Trim mode, int margin = 0);

/// Cuts a transparent-trimmed picture into the few rectangles round its paint (and `margin`
/// round that) when they store at most `worth` of the pixels its one rectangle does: tiles of
/// `tile` pixels that hold paint, merged into rectangles. The pieces do not overlap. Returns
/// whether the picture was cut.
bool cutIntoPieces(Picture& p, int margin, double worth);

/// The largest rectangle inside piece `q` whose pixels and the ring of one round them are all
/// fully opaque on the page: beyond the piece the page holds the picture's own pixels when
/// `ringStored` (pageImage's ring), else nothing. False when it holds fewer than `minArea` pixels.
bool opaqueInterior(const Picture& p, const Piece& q, bool ringStored, long long minArea, Piece& out);

/// Cuts the largest rectangle of each piece whose pixels and the ring of one round them are all
/// fully opaque out into a piece of its own (drawn unblended, its ring keeping every filtered
/// sample opaque), when it holds at least `minArea` pixels; the rest of the piece becomes the
/// bands round it (above and below across the piece's width, left and right beside the
/// rectangle), each shrunk to the paint and `margin` round it. The pieces still do not overlap
/// and the interior comes first. Returns how many pieces were cut.
int cutOpaqueInteriors(Picture& p, int margin, long long minArea);

struct PackOptions {
    int padding = 2;          ///< free pixels between stored rectangles and along the page's edges
    bool rotate = false;      ///< pictures may be turned when that packs tighter
    int maxPage = 2048;       ///< longest page side
    bool powerOfTwo = false;  ///< page sides are powers of two (else any size that fits)
};

/// Stores a smooth picture in one piece 4 or 2 times smaller along each side when drawing it
/// filtered up to its size gives every premultiplied channel within `maxError` of the picture's
/// own; true when it did. The stored piece's sides must divide by the factor.
bool shrinkSmooth(Picture& p, int maxError);

/// Every piece of the pictures, for packing.
std::vector<Piece*> allPieces(std::vector<Picture>& pictures);

/// Places every piece on one page as small as they fit (least area); false when they do not fit
/// one page of maxPage. Sets each piece's page (0), x, y and rotated, and the page size.
bool packOnePage(std::vector<Piece*>& pieces, const PackOptions& opt, int& pageW, int& pageH);

/// Places the pieces on as many maxPage x maxPage pages as they need; the number of pages, or 0
/// when a piece is larger than a page.
int packPages(std::vector<Piece*>& pieces, const PackOptions& opt);

/// The page image: every piece of that page at its place, optionally premultiplied, and round
/// each a `ring` of the picture's own pixels beyond the piece (its edge pixels repeated where the
/// picture ends there), so that filtering at the piece's edges reads what the whole picture had.
eng::Image pageImage(const std::vector<Picture>& pictures, int page, int pageW, int pageH, bool premultiply,
                     int ring);

/// Whether the piece's pixels and the ring of one pixel round them (the picture's edge repeated
/// where it ends, as pageImage stores the ring) are all fully opaque.
bool pieceIsOpaque(const Picture& p, const Piece& q);

/// The picture's region lines, one per piece or, where the seams of its other pieces cut it, per
/// cell ("region NAME x=.. y=.. w=.. h=.." with the trim, turn and edge fields it needs); names
/// with blanks are quoted. With the page's `ring` of the picture's own pixels stored round each
/// piece (pageImage), a cell of at least `minOpaque` pixels that pieceIsOpaque is marked
/// `opaque=1`, so the renderer draws it unblended; without a ring none is. A picture in one piece
/// with an `interior` names it (`ix iy iw ih`).
std::vector<std::string> regionLines(const Picture& p, int ring = 0, long long minOpaque = 1);

/// Encodes a page as PNG the way the game reads fastest: no row filters, deflate level `level`.
/// Empty on failure.
std::vector<uint8_t> encodePage(const eng::Image& page, int level);

/// Writes bytes through a temporary file and a rename; false on failure.
bool writeFile(const std::string& path, const std::string& bytes);

}  // namespace atlaspack
