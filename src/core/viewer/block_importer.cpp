/*
 * Lays a flat list of element nodes into blocks of text and flattens them into one string. Each
 * node carries its parent, first child, next sibling, display and white-space mode.
 * TImporter::Import walks the nodes in order. When a node is not the child of the node before it,
 * CloseTag first closes the elements left behind. Text goes in at a cursor that points into a
 * block of a container: container 0 is the page, and every table grid position gets its own
 * container. ScanTable lays out a table's grid when the table element is met, cell opens and
 * closes move the cursor through the cells, and Flatten then writes all containers out
 * recursively.
 */
#include "core/viewer/block_importer.h"

#include <algorithm>
#include <vector>

namespace core::displayed {
namespace {

// The document the importer builds, reduced to what holds text: containers (the root frame and
// each table cell) hold blocks and tables in order.
class TImporter {
public:
    // Container 0 starts with one empty block, so the initial cursor {0, 0, 0} points at a block.
    TImporter(const std::vector<TNode> &nodes, const std::u16string &arena) : m_nodes(nodes), m_arena(arena) {
        m_containers.emplace_back();
        m_containers[0].Items.push_back({false, NewBlock()});
    }

    void Import() {
        // m_hasBlock starts true because the empty first block counts as fresh, so the first block
        // element adds no second one.
        m_hasBlock = true;
        m_forceBlockMerging = false;
        m_compress = kRemove;
        m_blockTagClosed = false;
        for (m_idx = 0; m_idx < static_cast<int>(m_nodes.size()); ++m_idx) {
            const TNode &node = Node(m_idx);
            m_wsm = node.Wsm;
            // The previous node is not this node's parent, so the previous node and perhaps some
            // of its ancestors ended before this one; CloseTag closes them, innermost first.
            if (m_idx > 0 && node.Parent != m_idx - 1) {
                m_blockTagClosed = CloseTag();
                // A closed block element leaves no fresh block behind, so the next block element,
                // or inline text, will need a new one.
                if (m_blockTagClosed && !node.IsBlock() && node.Id != kUnknown)
                    m_hasBlock = false;
            }
            // Hidden nodes add nothing; a title's text is kept, and a later title replaces an
            // earlier one.
            if (node.Display == kNone) {
                if (node.Id == kTitle)
                    m_title = Text(node);
                continue;
            }
            // Blank lists, tables, rows, pictures and rules are fully handled by
            // ProcessSpecialNode and add no text of their own here.
            if (!ProcessSpecialNode(node))
                continue;
            // Inline text after a closed block starts a block of its own, but only when it holds
            // more than white space (a U+2028 counts as content); text of only blanks stays in the
            // current block, to be collapsed there.
            if (m_blockTagClosed && !m_hasBlock && !node.IsBlock() && !Text(node).empty() && !OnlyWhitespace(node) &&
                node.Display == kInline) {
                AppendBlock();
                m_hasBlock = true;
            }
            if (node.IsBlock())
                ProcessBlockNode(node);
            // Text that reached the cursor makes the current block no longer fresh.
            if (AppendNodeText(node))
                m_hasBlock = false;
        }
    }

    // Every block in document order, each followed by one separator (a block, cell or frame
    // boundary), as the document counts its positions.
    std::u16string Flatten() const {
        std::u16string out;
        // The reserve counts every block with one separator each, including blocks of cells taken
        // by spans that Flatten skips, so it is an upper bound.
        size_t size = 0;
        for (const auto &b : m_blocks)
            size += b.size() + 1;
        out.reserve(size);
        FlattenContainer(0, out);
        return out;
    }

    const std::u16string &Title() const { return m_title; }

private:
    struct TItem {
        bool IsTable;
        int Index;
    };
    struct TContainer {
        std::vector<TItem> Items;
    };
    struct TCell {
        int Row, Col, RowSpan, ColSpan, Container;
    };
    struct TTable {
        int Rows = 0, Cols = 0;
        std::vector<int> Grid; // cell index of every grid position
        std::vector<TCell> Cells;
        std::vector<bool> Merged; // cells taken into another by a span
    };
    // A table being read: its grid (none when it has no rows or columns) and the cell iterator.
    struct TTableState {
        int Table = -1;
        int Row = 0, Col = 0;
        int CurrentRow = 0;
    };
    // A position: a block of a container and an offset in its text.
    struct TCursor {
        int Container = 0;
        size_t Item = 0;
        size_t Offset = 0;
    };

    const TNode &Node(int i) const { return m_nodes[static_cast<size_t>(i)]; }
    // The node's own text is the slice [TextBegin, TextEnd) of the shared arena.
    std::u16string_view Text(const TNode &n) const {
        return std::u16string_view(m_arena).substr(n.TextBegin, n.TextEnd - n.TextBegin);
    }
    // Empty text counts as white space, but a U+2028 does not, because it is a line break.
    bool OnlyWhitespace(const TNode &n) const {
        for (const char16_t c : Text(n))
            if (!IsSpace(c) || c == kLineSeparator)
                return false;
        return true;
    }
    // Follows Parent links up to node 0, whose depth is 0; a child of node 0 has depth 1.
    int Depth(int i) const {
        int depth = 0;
        while (i) {
            i = Node(i).Parent;
            ++depth;
        }
        return depth;
    }

    int NewBlock() {
        m_blocks.emplace_back();
        return static_cast<int>(m_blocks.size()) - 1;
    }
    // The cursor's item is never a table: tables are inserted after the cursor's block, and every
    // move of the cursor lands on a block.
    std::u16string &CursorBlock() {
        const TItem &item = m_containers[static_cast<size_t>(m_cursor.Container)].Items[m_cursor.Item];
        return m_blocks[static_cast<size_t>(item.Index)];
    }
    // Splits the cursor's block at the cursor; the cursor goes to the start of the second part.
    void InsertBlock() {
        const int block = NewBlock();
        std::u16string &old = CursorBlock();
        m_blocks[static_cast<size_t>(block)] = old.substr(m_cursor.Offset);
        old.resize(m_cursor.Offset);
        auto &items = m_containers[static_cast<size_t>(m_cursor.Container)].Items;
        // The new block goes right after the split one in the same container, so a split inside a
        // table cell stays in that cell.
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(m_cursor.Item) + 1, TItem{false, block});
        ++m_cursor.Item;
        m_cursor.Offset = 0;
        m_moved = true;
    }
    void InsertChar(char16_t c) {
        CursorBlock().insert(m_cursor.Offset, 1, c);
        ++m_cursor.Offset;
        m_moved = true;
    }
    void AppendBlock() {
        // Outside pre and pre-wrap, white space at the start of the new block is dropped.
        InsertBlock();
        if (m_wsm != kWsPre && m_wsm != kWsPreWrap)
            m_compress = kRemove;
    }
    // Text at the cursor; CR, LF, CR LF, U+2029 and the frame marks begin a new block.
    void InsertText(std::u16string_view text) {
        // Example: "ab\r\ncd" puts "ab" at the cursor, takes CR LF as one break, splits the block,
        // and puts "cd" at the start of the new one.
        const auto &classes = CharClasses();
        size_t i = 0;
        while (i < text.size()) {
            size_t end = i;
            while (end < text.size() && !(classes[text[end]] & kBreakClass))
                ++end;
            if (end > i) {
                CursorBlock().insert(m_cursor.Offset, text.substr(i, end - i));
                m_cursor.Offset += end - i;
                m_moved = true;
            }
            if (end == text.size())
                break;
            i = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
            InsertBlock();
        }
    }
    bool CursorAtStart() { return m_cursor.Container == 0 && m_cursor.Item == 0 && m_cursor.Offset == 0; }
    // At the start of a block, the character before the cursor is taken as the block separator
    // U+2029.
    char16_t CharBeforeCursor() {
        return m_cursor.Offset == 0 ? kParagraphSeparator : CursorBlock()[m_cursor.Offset - 1];
    }
    // The last item of a container is a block: each container starts with one, and every table is
    // inserted together with the block after it.
    void CursorToEndOf(int container) {
        m_cursor.Container = container;
        m_cursor.Item = m_containers[static_cast<size_t>(container)].Items.size() - 1;
        m_cursor.Offset = CursorBlock().size();
    }

    // The cell at a grid position, or -1 outside the grid.
    static int CellAt(const TTable &t, int row, int col) {
        if (row < 0 || col < 0 || row >= t.Rows || col >= t.Cols)
            return -1;
        return t.Grid[static_cast<size_t>(row) * static_cast<size_t>(t.Cols) + static_cast<size_t>(col)];
    }
    bool AtEnd(const TTableState &s) const {
        // A state without a grid (Table -1) is at its end from the start.
        return s.Table < 0 || s.Row >= m_tables[static_cast<size_t>(s.Table)].Rows;
    }
    // Moves to the origin of the next cell in row-major order. It steps past the current cell's
    // ColSpan, wraps to the next row, and goes on while the position belongs to a cell that began
    // in an earlier row. Example: in a 2x2 grid whose cell (0,0) spans two rows, it goes from
    // (0,0) to (0,1), then to (1,0), which is still cell (0,0), and so on to (1,1).
    void Advance(TTableState &s) const {
        if (AtEnd(s))
            return;
        const TTable &t = m_tables[static_cast<size_t>(s.Table)];
        do {
            const int cell = CellAt(t, s.Row, s.Col);
            if (cell < 0)
                break;
            s.Col += t.Cells[static_cast<size_t>(cell)].ColSpan;
            if (s.Col >= t.Cols) {
                s.Col = 0;
                ++s.Row;
            }
        } while (s.Row < t.Rows && t.Cells[static_cast<size_t>(CellAt(t, s.Row, s.Col))].Row != s.Row);
    }
    // Valid only while the state is not at its end, since CellAt must find a cell.
    int CurrentCellContainer(const TTableState &s) const {
        const TTable &t = m_tables[static_cast<size_t>(s.Table)];
        return t.Cells[static_cast<size_t>(CellAt(t, s.Row, s.Col))].Container;
    }

    // Grows the cell whose origin is (row, col) to numRows by numCols, clipped to the grid. It
    // does nothing when (row, col) is not a cell origin, when the clipped area is smaller than the
    // cell's current span, or when a cell crosses the area's border. Positions outside the grid
    // give -1, so the table's own edges count as borders.
    static void MergeCells(TTable &t, int row, int col, int numRows, int numCols) {
        const int cell = CellAt(t, row, col);
        if (cell < 0)
            return;
        TCell &c = t.Cells[static_cast<size_t>(cell)];
        if (row != c.Row || col != c.Col)
            return;
        numRows = std::min(numRows, t.Rows - c.Row);
        numCols = std::min(numCols, t.Cols - c.Col);
        if (numRows < c.RowSpan || numCols < c.ColSpan)
            return;
        // No cell may span across the edge of the merged area.
        for (int r = row; r < row + numRows; ++r) {
            if (CellAt(t, r, col) == CellAt(t, r, col - 1))
                return;
            if (CellAt(t, r, col + numCols) == CellAt(t, r, col + numCols - 1))
                return;
        }
        for (int k = col; k < col + numCols; ++k) {
            if (CellAt(t, row, k) == CellAt(t, row - 1, k))
                return;
            if (CellAt(t, row + numRows, k) == CellAt(t, row + numRows - 1, k))
                return;
        }
        // Every other cell met in the area is marked merged, so Flatten skips its container, and
        // each of its positions now names this cell.
        for (int r = row; r < row + numRows; ++r)
            for (int k = col; k < col + numCols; ++k) {
                int &slot = t.Grid[static_cast<size_t>(r) * static_cast<size_t>(t.Cols) + static_cast<size_t>(k)];
                if (slot != cell)
                    t.Merged[static_cast<size_t>(slot)] = true;
                slot = cell;
            }
        c.RowSpan = numRows;
        c.ColSpan = numCols;
    }

    void ScanTable(const TNode &tableNode) {
        struct TSpan {
            int Row, Col, RowSpan, ColSpan;
        };
        // Rows are the tr children of the table and the tr children of its thead, tbody and tfoot,
        // in that document order.
        std::vector<int> rows;
        for (int child = tableNode.FirstChild; child >= 0; child = Node(child).NextSibling) {
            const TNode &c = Node(child);
            if (c.Id == kTr) {
                rows.push_back(child);
            } else if (c.Id == kThead || c.Id == kTbody || c.Id == kTfoot) {
                for (int row = c.FirstChild; row >= 0; row = Node(row).NextSibling)
                    if (Node(row).Id == kTr)
                        rows.push_back(row);
            }
        }
        std::vector<TSpan> spans;
        // For each column, spanForColumn holds the last cell placed over it, so that a later row
        // can skip the columns a rowspan still covers.
        std::vector<TSpan> spanForColumn;
        int columns = 0;
        int effectiveRow = 0;
        for (const int row : rows) {
            int colsInRow = 0;
            for (int cellNode = Node(row).FirstChild; cellNode >= 0; cellNode = Node(cellNode).NextSibling) {
                const TNode &cell = Node(cellNode);
                if (!cell.IsTableCell())
                    continue;
                // Skips columns still covered from an earlier row. Example: if row 0 has a cell
                // with rowspan 2 in column 0 and a plain cell in column 1, the first cell of row 1
                // skips column 0 (0 + 2 > 1) and lands in column 1 (0 + 1 is not > 1).
                while (colsInRow < static_cast<int>(spanForColumn.size())) {
                    const TSpan &s = spanForColumn[static_cast<size_t>(colsInRow)];
                    if (s.Row + s.RowSpan > effectiveRow)
                        colsInRow += s.ColSpan;
                    else
                        break;
                }
                const int column = colsInRow;
                colsInRow += cell.ColSpan;
                const TSpan s{effectiveRow, column, cell.RowSpan, cell.ColSpan};
                if (s.ColSpan > 1 || s.RowSpan > 1)
                    spans.push_back(s);
                if (static_cast<int>(spanForColumn.size()) < colsInRow)
                    spanForColumn.resize(static_cast<size_t>(colsInRow), TSpan{0, 0, 0, 0});
                for (int i = column; i < column + cell.ColSpan; ++i)
                    spanForColumn[static_cast<size_t>(i)] = s;
            }
            // The grid is as wide as the widest row, counting covered columns; a row-span reaching
            // past the last row is clipped later by MergeCells.
            columns = std::max(columns, colsInRow);
            ++effectiveRow;
        }

        TTableState state;
        // A table without rows or cells gets no grid, and its state keeps Table -1.
        if (effectiveRow > 0 && columns > 0) {
            TTable t;
            t.Rows = effectiveRow;
            t.Cols = columns;
            const size_t count = static_cast<size_t>(t.Rows) * static_cast<size_t>(t.Cols);
            t.Grid.resize(count);
            t.Cells.reserve(count);
            t.Merged.assign(count, false);
            // Each grid position starts as a 1x1 cell with its own container holding one empty
            // block, so cell indices equal position indices r*Cols+c.
            for (int r = 0; r < t.Rows; ++r)
                for (int c = 0; c < t.Cols; ++c) {
                    const auto container = static_cast<int>(m_containers.size());
                    m_containers.emplace_back();
                    m_containers.back().Items.push_back({false, NewBlock()});
                    t.Grid[t.Cells.size()] = static_cast<int>(t.Cells.size());
                    t.Cells.push_back({r, c, 1, 1, container});
                }
            // Spans are applied in document order; a span that MergeCells refuses leaves its cells
            // at 1x1.
            for (const TSpan &s : spans)
                MergeCells(t, s.Row, s.Col, s.RowSpan, s.ColSpan);
            state.Table = static_cast<int>(m_tables.size());
            m_tables.push_back(std::move(t));
            // The table splits the cursor's block; the cursor stays before the table, where a caption
            // goes.
            const int after = NewBlock();
            std::u16string &old = CursorBlock();
            m_blocks[static_cast<size_t>(after)] = old.substr(m_cursor.Offset);
            old.resize(m_cursor.Offset);
            auto &items = m_containers[static_cast<size_t>(m_cursor.Container)].Items;
            const auto at = items.begin() + static_cast<std::ptrdiff_t>(m_cursor.Item) + 1;
            // The cursor's container now holds the text before the cursor, then the table, then
            // the rest of the old block.
            items.insert(at, {TItem{true, state.Table}, TItem{false, after}});
        }
        // A state is pushed for every table, even one without a grid, so that each table close in
        // CloseTag pops its own.
        m_tableStack.push_back(state);
    }

    // False: go on with the next node.
    bool ProcessSpecialNode(const TNode &node) {
        switch (node.Id) {
        case kBody:
            m_compress = kRemove;
            break;
        case kOl:
        case kUl: {
            // The count rises even when the list is skipped below; the list's close in CloseTag
            // lowers it again.
            ++m_lists;
            m_compress = kRemove;
            // A list whose own text is empty or only white space adds no block or text, but its
            // child nodes are still visited by Import.
            bool blank = true;
            for (const char16_t c : Text(node))
                blank = blank && IsSpace(c);
            if (blank)
                return false;
            break;
        }
        case kTable:
            ScanTable(node);
            // With no fresh block, a caption element gets a block of its own, split off before the
            // table.
            m_hasBlock = false;
            m_compress = kRemove;
            return false;
        case kTr:
            return false;
        case kImg:
            // Pictures are one U+FFFC; kCollapse keeps a single white space after one.
            InsertChar(kObject);
            m_compress = kCollapse;
            m_hasBlock = false;
            return false;
        case kHr:
            // A rule ends the current block if it has content, and whatever follows must start a
            // new block too.
            if (!m_hasBlock)
                AppendBlock();
            m_hasBlock = false;
            m_compress = kRemove;
            return false;
        default:
            break;
        }
        return true;
    }

    void ProcessBlockNode(const TNode &node) {
        // A cell puts the cursor at the start of its container, whose first block is fresh; when
        // the grid is used up, the cursor stays where it is.
        if (node.IsTableCell() && !m_tableStack.empty()) {
            const TTableState &t = m_tableStack.back();
            if (!AtEnd(t)) {
                const int container = CurrentCellContainer(t);
                m_cursor = {container, 0, 0};
            }
            m_hasBlock = true;
            m_compress = kRemove;
        }
        if (!m_hasBlock)
            AppendBlock();
        m_forceBlockMerging = node.Id == kBody || node.Id == kHtml;
        m_hasBlock = true;
        m_blockTagClosed = false;
    }

    // True when the cursor moved (text or blocks were added).
    bool AppendNodeText(const TNode &node) {
        // m_compress decides the next collapsible white space: kRemove drops it, kCollapse keeps
        // one and turns into kRemove, and kPreserve keeps it.
        m_moved = false;
        // pre and pre-wrap keep white space, so compression is off for the whole node.
        if (m_wsm == kWsPre || m_wsm == kWsPreWrap)
            m_compress = kPreserve;
        std::u16string &pending = m_pending;
        pending.clear();
        const std::u16string_view text = Text(node);
        const size_t size = text.size();
        size_t i = 0;
        while (i < size) {
            // A run without white space or breaks goes in one piece.
            size_t end = i;
            const auto &classes = CharClasses();
            bool blankLast = false;
            // Example in normal mode: "a b  c" gives the run "a b " (stopped by the second blank)
            // with blankLast true. The next blank is then removed, and "c" follows, giving "a b
            // c".
            if (text[i] != ' ' && (m_wsm == kWsNormal || m_wsm == kWsUndefined)) {
                // In normal white space a single blank after a plain character stays as it is: the
                // run goes on up to other white space or a second blank.
                bool blank = false;
                while (end < size) {
                    const char16_t c = text[end];
                    if (classes[c] & (kNonBlankCollapsibleClass | kStopClass))
                        break;
                    const bool isBlank = c == ' ';
                    if (isBlank & blank)
                        break;
                    blank = isBlank;
                    ++end;
                }
                blankLast = blank;
            } else {
                // In the other modes, or when the run begins with a blank, a run stops at any
                // collapsible white space or stop character.
                while (end < size && !(classes[text[end]] & (kCollapsibleClass | kStopClass)))
                    ++end;
            }
            if (end > i) {
                pending.append(text.substr(i, end - i));
                // A blank at the end of the run removes the white space that follows.
                m_compress = blankLast ? kRemove : kPreserve;
                i = end;
                continue;
            }
            char16_t ch = text[i++];
            if (Collapsible(ch)) {
                if (m_wsm == kWsPreLine && (ch == '\n' || ch == '\r'))
                    m_compress = kPreserve;
                if (m_compress == kCollapse)
                    m_compress = kRemove;
                else if (m_compress == kRemove)
                    continue;
                // pre keeps every white-space character but CR, and pre-wrap keeps all of them.
                // The other modes turn it into one blank (a no-break space under nowrap, the line
                // break itself under pre-line) and drop what follows.
                if (m_wsm == kWsPre) {
                    if (ch == '\r')
                        continue;
                } else if (m_wsm != kWsPreWrap) {
                    m_compress = kRemove;
                    if (m_wsm == kWsPreLine && (ch == '\n' || ch == '\r')) {
                    } else if (m_wsm == kWsNoWrap) {
                        ch = kNbsp;
                    } else {
                        ch = ' ';
                    }
                }
            } else {
                // A character that cannot be collapsed, such as a no-break space, lets the next
                // white space stay.
                m_compress = kPreserve;
            }
            // LF and U+2029 flush the pending text and start a new block; under pre-line, a blank
            // just before the break is dropped.
            if (ch == '\n' || ch == kParagraphSeparator) {
                if (!pending.empty()) {
                    if (m_wsm == kWsPreLine && pending.back() == ' ')
                        pending.pop_back();
                    InsertText(pending);
                    pending.clear();
                }
                AppendBlock();
            } else {
                pending += ch;
            }
        }
        if (!pending.empty())
            InsertText(pending);
        return m_moved;
    }

    // White space that the text's white-space mode may collapse: all but the no-break space and
    // the paragraph separator.
    static bool Collapsible(char16_t c) { return CharClasses()[c] & kCollapsibleClass; }

    // Closes the elements from node idx-1 up to, but not including, the parent of node idx, and
    // tells whether any of them ended a block. Example: with the previous node at depth 3 and the
    // current one at depth 2, endDepth is 1, so the previous node and its parent are closed.
    bool CloseTag() {
        int closed = m_idx - 1;
        const int endDepth = Depth(m_idx) - 1;
        int depth = Depth(closed);
        bool blockTagClosed = false;
        while (depth > endDepth) {
            TTableState *t = m_tableStack.empty() ? nullptr : &m_tableStack.back();
            const TNode &node = Node(closed);
            switch (node.Id) {
            case kTr:
                if (t) {
                    ++t->CurrentRow;
                    // Cells that a row lacks are skipped: the state moves on until it reaches the
                    // next row.
                    while (!AtEnd(*t) && t->Row < t->CurrentRow)
                        Advance(*t);
                }
                blockTagClosed = true;
                break;
            case kTable:
                if (!t)
                    break;
                // The cursor goes to the end of the enclosing container: the page, or the outer
                // table's current cell, whose last block lies after the inner table.
                m_tableStack.pop_back();
                if (m_tableStack.empty()) {
                    CursorToEndOf(0);
                } else if (!AtEnd(m_tableStack.back())) {
                    CursorToEndOf(CurrentCellContainer(m_tableStack.back()));
                }
                // No block is owed after a table.
                blockTagClosed = false;
                m_compress = kRemove;
                break;
            case kTh:
            case kTd:
                if (t)
                    Advance(*t);
                blockTagClosed = true;
                m_compress = kRemove;
                break;
            case kOl:
            case kUl:
                if (m_lists == 0)
                    break;
                --m_lists;
                blockTagClosed = true;
                break;
            case kBr:
                // White space after a line break is dropped.
                m_compress = kRemove;
                break;
            case kDiv:
                // A div ends a block only when it had children, the cursor is not at the very
                // start, and the text does not already end in a line break.
                if (!CursorAtStart() && node.FirstChild >= 0 && CharBeforeCursor() != kLineSeparator)
                    blockTagClosed = true;
                break;
            case kH1:
            case kH2:
            case kH3:
            case kH4:
            case kH5:
            case kH6:
                blockTagClosed = true;
                break;
            default:
                if (node.IsBlock())
                    blockTagClosed = true;
                break;
            }
            closed = node.Parent;
            --depth;
        }
        return blockTagClosed;
    }

    // Writes each block followed by U+2029; a table writes its cells' containers in row-major grid
    // order, skipping merged cells and recursing into nested tables.
    void FlattenContainer(int container, std::u16string &out) const {
        for (const TItem &item : m_containers[static_cast<size_t>(container)].Items) {
            if (!item.IsTable) {
                out += m_blocks[static_cast<size_t>(item.Index)];
                out += kParagraphSeparator;
                continue;
            }
            const TTable &t = m_tables[static_cast<size_t>(item.Index)];
            for (size_t c = 0; c < t.Cells.size(); ++c)
                if (!t.Merged[c])
                    FlattenContainer(t.Cells[c].Container, out);
        }
    }

    const std::vector<TNode> &m_nodes;
    const std::u16string &m_arena;
    // Block texts by index; containers refer to blocks only through these indices.
    std::vector<std::u16string> m_blocks;
    std::vector<TContainer> m_containers;
    std::vector<TTable> m_tables;
    // One state per open table element, with the innermost last.
    std::vector<TTableState> m_tableStack;
    TCursor m_cursor;
    std::u16string m_title;
    int m_idx = 0;
    int m_lists = 0;
    TWhiteSpace m_wsm = kWsNormal;
    TCompress m_compress = kPreserve;
    // True while the cursor's block is fresh, meaning the next block element needs no new block.
    bool m_hasBlock = true;
    bool m_forceBlockMerging = false;
    bool m_blockTagClosed = false;
    bool m_moved = false;
    // A buffer that AppendNodeText reuses for text not yet inserted at the cursor.
    std::u16string m_pending;
};

} // namespace

// Import must run before Flatten; the importer refers to nodes and arena and lives only for this
// call.
TImportedPage ImportPage(const std::vector<TNode> &nodes, const std::u16string &arena) {
    TImporter importer(nodes, arena);
    importer.Import();
    return {importer.Flatten(), importer.Title()};
}

} // namespace core::displayed
