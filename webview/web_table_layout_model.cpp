// Table layout: the grid of cells, the columns' widths from their contents, rows and cell boxes.
#include <algorithm>

#include "webview/web_layouter_model.h"

namespace lc::web_layout {

// The rows a cell spans, at least one and no more than `left` (0: to the end of the table).
int RowSpan(const WebNode& cell, size_t left) {
    // The result lies between 1 and `left` as long as `left` is at least 1, which callers ensure
    // by passing the rows from the current one to the end. With 2 rows left, a value of 5 gives 2,
    // and 0 or a negative number also gives 2.
    const Text* given = cell.Attribute(u"rowspan");
    const int n = given ? ToInt(*given) : 1;
    return int(std::min<size_t>(left, n <= 0 ? left : size_t(std::min(n, 1000))));
}

// Fills an empty grid in stages that build on each other: rows of cells, each cell's first column,
// the columns' narrowest and widest widths, then the width the table needs besides its columns.
// LayoutTable relies on all of it.
void Layouter::MeasureTable(const WebNode& table, Grid& grid) {
    const WebStyle& ts = table.style;
    for (const auto& child : table.children) {
        if (child->style.display == WebDisplay::kRow) {
            // Only the row is opened here; its cells are gathered by the loop after this chain of
            // tests.
            grid.rows.emplace_back();
        } else if (child->style.display == WebDisplay::kRowGroup) {
            for (const auto& row : child->children) {
                if (row->style.display == WebDisplay::kRow) grid.rows.emplace_back();
                else continue;
                for (const auto& cell : row->children) {
                    if (cell->style.display == WebDisplay::kCell) grid.rows.back().push_back(cell.get());
                }
            }
            // The group's rows already have their cells. Going on to the loop below would treat
            // the group itself as a row and use rows.back(), which need not exist for an empty
            // group.
            continue;
        } else {
            continue;
        }
        for (const auto& cell : child->children) {
            if (cell->style.display == WebDisplay::kCell) grid.rows.back().push_back(cell.get());
        }
    }
    // LayoutTable repeats this reading of the attribute, and the two must agree, or cells would be
    // placed with other widths than those measured here.
    auto span = [](const WebNode& cell) { return std::clamp(ToInt(cell.Attribute(u"colspan") ? *cell.Attribute(u"colspan") : Text(u"1")), 1, 100); };
    // A cell spanning rows keeps its columns taken in the rows below.
    std::vector<int> taken;  // by column: how many more rows a cell from above holds it
    // If the first cell of row 0 spans two rows, taken[0] is 2 during that row and 1 after it, so
    // the first cell of row 1 starts at column 1.
    for (size_t r = 0; r < grid.rows.size(); ++r) {
        grid.at.emplace_back();
        int column = 0;
        for (const WebNode* cell : grid.rows[r]) {
            while (size_t(column) < taken.size() && taken[size_t(column)] > 0) ++column;
            // Runs parallel to grid.rows: at[r][i] is the first column of rows[r][i].
            grid.at.back().push_back(column);
            const int n = span(*cell);
            if (taken.size() < size_t(column + n)) taken.resize(size_t(column + n), 0);
            for (int c = column; c < column + n; ++c) taken[size_t(c)] = RowSpan(*cell, grid.rows.size() - r);
            column += n;
        }
        // `taken` never shrinks, so its size is the widest extent reached so far, columns held
        // from above included.
        grid.columns = std::max(grid.columns, int(taken.size()));
        // The count set above includes the current row, so it drops by one as each row ends.
        for (int& t : taken) t = std::max(0, t - 1);
    }
    grid.minW.assign(size_t(grid.columns), 0);
    grid.maxW.assign(size_t(grid.columns), 0);
    grid.fixed.assign(size_t(grid.columns), false);
    int cellBorder = 0;
    // The second pass reads column sums that the first must have finished, so the two cannot be
    // merged.
    for (int pass = 0; pass < 2; ++pass) {
        // Single cells first, then the spanning ones share out what their columns lack.
        for (size_t r = 0; r < grid.rows.size(); ++r) {
            for (size_t i = 0; i < grid.rows[r].size(); ++i) {
                const WebNode* cell = grid.rows[r][i];
                const int column = grid.at[r][i];
                const int n = span(*cell);
                if ((n == 1) != (pass == 0)) continue;
                const WebStyle& s = cell->style;
                // The widest side border of any cell; it matters only for collapsed borders, where
                // it becomes the overlap of neighbours.
                cellBorder = std::max({cellBorder, s.border[kLeft], s.border[kRight]});
                const int extra = s.border[kLeft] + s.border[kRight] + s.padding[kLeft] + s.padding[kRight];
                int cmin = 0, cmax = 0;
                Intrinsic(*cell, cmin, cmax);
                // Column widths cover a cell's borders and padding, which LayoutTable takes off
                // again before laying out the content.
                cmin += extra;
                cmax += extra;
                const bool fixed = s.width.unit == WebLength::kPx;
                // A pixel width replaces the widest width but cannot go below the narrowest. With
                // 10 of borders and padding, a width of 100 gives 110, or 130 if the content needs
                // 130.
                if (fixed) cmax = std::max(cmin, int(s.width.value) + extra);
                if (n == 1) {
                    grid.minW[size_t(column)] = std::max(grid.minW[size_t(column)], cmin);
                    grid.maxW[size_t(column)] = std::max(grid.maxW[size_t(column)], cmax);
                    // One such cell marks the whole column, which then takes no spare room while
                    // another column is free. Spanning cells do not set the mark.
                    if (fixed) grid.fixed[size_t(column)] = true;
                } else {
                    // The sums are taken before any column changes, so each column gets an equal
                    // part. A cell needing 90 over three columns that total 60 adds 10 to each.
                    int haveMin = 0, haveMax = 0;
                    for (int c = column; c < column + n && c < grid.columns; ++c) {
                        haveMin += grid.minW[size_t(c)];
                        haveMax += grid.maxW[size_t(c)];
                    }
                    for (int c = column; c < column + n && c < grid.columns; ++c) {
                        if (cmin > haveMin) grid.minW[size_t(c)] += (cmin - haveMin) / n;
                        if (cmax > haveMax) grid.maxW[size_t(c)] += (cmax - haveMax) / n;
                        // A raised narrowest width must not pass the widest, since LayoutTable
                        // interpolates between the two.
                        grid.maxW[size_t(c)] = std::max(grid.maxW[size_t(c)], grid.minW[size_t(c)]);
                    }
                }
            }
        }
    }
    grid.spacing = ts.collapse ? 0 : ts.spacing;
    grid.overlap = ts.collapse ? cellBorder : 0;
    // Spacing also stands outside the first and last columns: 3 columns with spacing 2 take 8.
    // With collapsed borders of 1 the same columns instead give back 2, one for each join.
    const int gaps = grid.columns + 1;
    grid.extras = ts.border[kLeft] + ts.border[kRight] + ts.padding[kLeft] + ts.padding[kRight] +
                  grid.spacing * gaps - grid.overlap * std::max(0, grid.columns - 1);
}

// Settles the column widths, lays out captions, then lays out each cell as if its row began at 0,
// because row heights depend on the contents. Once the heights are known, everything a cell
// produced is moved down into place. The result is the height used, captions included.
int Layouter::LayoutTable(const WebNode& table, int x, int y, int width, int definite) {
    const WebStyle& s = table.style;
    Grid grid;
    MeasureTable(table, grid);
    const int columns = grid.columns;
    int sumMin = 0, sumMax = 0;
    for (int c = 0; c < columns; ++c) {
        sumMin += grid.minW[size_t(c)];
        sumMax += grid.maxW[size_t(c)];
    }
    const bool autoLeft = s.margin[kLeft].unit == WebLength::kAuto, autoRight = s.margin[kRight].unit == WebLength::kAuto;
    int ml = s.margin[kLeft].Resolve(width), mr = s.margin[kRight].Resolve(width);
    const bool given = s.width.unit != WebLength::kAuto;
    // With no given width the table is as wide as its contents like, up to the space between the
    // margins.
    int target = given ? s.width.Resolve(width) : std::min(width - ml - mr, sumMax + grid.extras);
    // The narrowest widths win over both a given width and the space available, so the table may
    // stick out of its container.
    target = std::max(target, sumMin + grid.extras);
    const int room = target - grid.extras;
    std::vector<int> w(size_t(columns), 0);
    // After the clamp above, room is never less than sumMin, so this is the case where they are
    // equal.
    if (room <= sumMin) {
        w = grid.minW;
    } else if (room >= sumMax) {
        w = grid.maxW;
        // Shared in proportion to the widest widths: columns of 100 and 50 with room 180 have 30
        // to spare and get 20 and 10.
        int extra = room - sumMax;
        // Spare room goes to the columns of no fixed width when there are such columns.
        int share = 0;
        bool anyFree = false;
        // When all columns are fixed, they all take part, so that the table still reaches its
        // target.
        for (int c = 0; c < columns; ++c) anyFree = anyFree || !grid.fixed[size_t(c)];
        for (int c = 0; c < columns; ++c) {
            // Counting at least 1 lets an empty column grow too, and keeps the divisor above zero
            // whenever a column takes a share.
            if (!anyFree || !grid.fixed[size_t(c)]) share += std::max(1, grid.maxW[size_t(c)]);
        }
        for (int c = 0; c < columns && share > 0; ++c) {
            if (anyFree && grid.fixed[size_t(c)]) continue;
            const int add = int(long(extra) * std::max(1, grid.maxW[size_t(c)]) / share);
            w[size_t(c)] += add;
        }
        // Rounding leftovers to the last column that takes a share.
        int used = 0;
        for (int c = 0; c < columns; ++c) used += w[size_t(c)];
        for (int c = columns - 1; c >= 0; --c) {
            if (!anyFree || !grid.fixed[size_t(c)]) {
                w[size_t(c)] += room - used;
                break;
            }
        }
    } else {
        // Here sumMin < room < sumMax, so the divisor is positive. Narrowest widths 50 and 100,
        // widest 150 and 200, and room 250 give each column half of its range: 100 and 150.
        const int span = sumMax - sumMin, extra = room - sumMin;
        int used = 0;
        for (int c = 0; c < columns; ++c) {
            w[size_t(c)] = grid.minW[size_t(c)] + int(long(grid.maxW[size_t(c)] - grid.minW[size_t(c)]) * extra / span);
            used += w[size_t(c)];
        }
        // The divisions round down, so the last column takes the missing pixels and the sum equals
        // room.
        if (columns > 0) w[size_t(columns - 1)] += room - used;
    }
    int tableWidth = grid.extras;
    for (const int cw : w) tableWidth += cw;
    // Automatic margins are settled only now that the final width is known: both centre the table,
    // the left one alone pushes it to the right. A table wider than its container starts at its
    // left edge.
    if (autoLeft && autoRight) ml = std::max(0, (width - tableWidth) / 2);
    else if (autoLeft) ml = std::max(0, width - tableWidth - mr);
    const int left = x + ml;
    // Captions stand above the table, as wide as it.
    int captionHeight = 0;
    for (const auto& child : table.children) {
        if (child->tag != u"caption" || child->style.display == WebDisplay::kNone) continue;
        int pending = 0, cy = y + captionHeight;
        LayoutBlockChild(*child, left, cy, tableWidth, pending, -1, 0);
        // Both cy and pending are read back after the call, so the next caption, or the table,
        // starts below this caption and its pending space.
        captionHeight = cy + pending - y;
    }
    // From here on y is the top of the table's own box, below the captions.
    y += captionHeight;
    // The place is reserved before the cells add their items, while the rectangle waits until the
    // height is known. size_t(-1) stands for no background.
    const size_t background = s.hasBackground ? ReserveFill() : size_t(-1);
    const int bt = s.border[kTop] + s.padding[kTop], bb = s.border[kBottom] + s.padding[kBottom];
    const int inner = left + s.border[kLeft] + s.padding[kLeft] + grid.spacing;
    // Negative for collapsed borders, so that neighbouring cells lie over each other by the
    // border's width.
    const int step = grid.spacing - grid.overlap;  // from one cell's end to the next one's start

    // Remembers which items, links and anchors a cell added, as half-open index ranges, so they
    // can be moved later. The initializer below is positional and depends on this order of fields.
    struct Placed {
        const WebNode* cell;
        int left, width, height;
        size_t background, items, links, anchors, end, linksEnd, anchorsEnd;
        int rows = 1;
    };
    std::vector<std::vector<Placed>> placed(grid.rows.size());
    std::vector<int> rowHeight(grid.rows.size(), 0);
    auto span = [](const WebNode& cell) { return std::clamp(ToInt(cell.Attribute(u"colspan") ? *cell.Attribute(u"colspan") : Text(u"1")), 1, 100); };
    for (size_t r = 0; r < grid.rows.size(); ++r) {
        for (size_t i = 0; i < grid.rows[r].size(); ++i) {
            const WebNode* cell = grid.rows[r][i];
            const int column = grid.at[r][i];
            const int n = std::min(span(*cell), columns - column);
            if (n <= 0) break;
            int cx = inner;
            // With inner 10, widths 50 and 60 and a step of 2, the cell in column 2 starts at 124.
            for (int c = 0; c < column; ++c) cx += w[size_t(c)] + step;
            int cw = 0;
            for (int c = column; c < column + n; ++c) cw += w[size_t(c)];
            // A spanning cell also covers the joins inside it: columns of 50 and 60 with a step of
            // 2 give 112.
            cw += (n - 1) * step;
            const WebStyle& cs = cell->style;
            Placed p{cell, cx, cw, 0, cs.hasBackground ? ReserveFill() : size_t(-1), 0, 0, 0, 0, 0, 0};
            // Read after the cell's fill is reserved, so the fill is not among the items moved
            // later; SetFill gives it a final rectangle instead.
            p.items = out_.items.size();
            p.links = out_.links.size();
            p.anchors = anchors_.size();
            const int padX = cs.border[kLeft] + cs.padding[kLeft] + cs.border[kRight] + cs.padding[kRight];
            const int padTop = cs.border[kTop] + cs.padding[kTop], padBottom = cs.border[kBottom] + cs.padding[kBottom];
            // Must follow the reading of p.anchors, so that the cell's own anchor moves with its
            // contents.
            Anchor(*cell, 0);
            const int content = LayoutContent(*cell, cx + cs.border[kLeft] + cs.padding[kLeft], padTop, std::max(0, cw - padX), -1);
            p.height = padTop + content + padBottom;
            // A pixel height is a minimum for the whole cell box, borders and padding included;
            // taller content still wins.
            if (cs.height.unit == WebLength::kPx) p.height = std::max(p.height, int(cs.height.value));
            p.end = out_.items.size();
            p.linksEnd = out_.links.size();
            p.anchorsEnd = anchors_.size();
            p.rows = RowSpan(*cell, grid.rows.size() - r);
            // Cells spanning rows are left out here, since their height may be met by several rows
            // together.
            if (p.rows == 1) rowHeight[r] = std::max(rowHeight[r], p.height);
            placed[r].push_back(p);
        }
    }
    // Height of a run of rows with the joins between them: rows of 20 and 30 with a step of 2 give
    // 52. RowSpan keeps the run inside the table.
    auto spanned = [&](size_t r, int rows) {
        int h = 0;
        for (size_t k = r; k < r + size_t(rows); ++k) h += rowHeight[k] + (k > r ? step : 0);
        return h;
    };
    // A cell spanning rows taller than they are makes its last row taller.
    for (size_t r = 0; r < placed.size(); ++r) {
        for (const Placed& p : placed[r]) {
            // A cell of 80 over rows that give 52 adds 28 to the last one. Heights are read afresh
            // for each cell, so earlier growth counts.
            if (p.rows > 1) rowHeight[r + size_t(p.rows) - 1] += std::max(0, p.height - spanned(r, p.rows));
        }
    }
    const int rows = int(grid.rows.size());
    int height = bt + bb + grid.spacing * 2 - (rows > 0 ? 0 : grid.spacing);
    for (int r = 0; r < rows; ++r) height += rowHeight[size_t(r)] + (r > 0 ? step : 0);
    if (definite > height && rows > 0) {
        // A table of a given height shares what it has over among its rows.
        const int extra = definite - height;
        // The last row takes the remainder: 10 over 3 rows is shared as 3, 3 and 4.
        for (int r = 0; r < rows; ++r) rowHeight[size_t(r)] += extra / rows + (r == rows - 1 ? extra % rows : 0);
        height = definite;
    }
    int rowTop = y + bt + grid.spacing;
    for (size_t r = 0; r < placed.size(); ++r) {
        for (const Placed& p : placed[r]) {
            const WebStyle& cs = p.cell->style;
            // Uses the final row heights, with the growth for spanning cells and a given table
            // height.
            const int cellHeight = spanned(r, p.rows);
            int dy = rowTop;
            // 2 is the middle, 3 the bottom, and other values the top. A box of 30 in a cell of 50
            // moves down by 10 or 20.
            if (cs.valign == 2) dy += (cellHeight - p.height) / 2;
            else if (cs.valign == 3) dy += cellHeight - p.height;
            // Only this cell's own items move: later cells' items come after p.end.
            for (size_t i = p.items; i < p.end; ++i) {
                out_.items[i].rect.top += dy;
                out_.items[i].rect.bottom += dy;
            }
            for (size_t i = p.links; i < p.linksEnd; ++i) {
                out_.links[i].rect.top += dy;
                out_.links[i].rect.bottom += dy;
            }
            for (size_t i = p.anchors; i < p.anchorsEnd; ++i) anchors_[i].second += dy;
            const WebRect cellRect{p.left, rowTop, p.left + p.width, rowTop + cellHeight};
            if (p.background != size_t(-1)) SetFill(p.background, cellRect, cs.background);
            Borders(cs, cellRect);
        }
        rowTop += rowHeight[r] + step;
    }
    const WebRect tableRect{left, y, left + tableWidth, y + height};
    // Fills the place reserved before the cells were laid out.
    if (background != size_t(-1)) SetFill(background, tableRect, s.background);
    Borders(s, tableRect);
    return captionHeight + height;
}

}  // namespace lc::web_layout
