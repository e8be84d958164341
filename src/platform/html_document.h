#pragma once
// The document of an HTML viewer, usable without a widget (the hidden viewers of the phrase search
// and the hit marking are bare THtmlDocument objects).
//
// Every page, style sheet and picture is read by path through the collection's content source
// (the archive before the disk). Paths are relative to the program folder; relative references
// resolve against the current file. Pages are Windows-1251 unless their head declares charset
// utf-8.
#include "core/viewer/find_rule.h"
#include "core/viewer/source_map.h"

#include <QHash>
#include <QSize>
#include <QString>
#include <QTextDocument>

#include <optional>
#include <string>

namespace core {
class TContentSource;
class TFormsQuery;
} // namespace core

namespace platform {

class THtmlDocument : public QTextDocument {
    Q_OBJECT
public:
    // The source must outlive the document; without one, nothing can be loaded.
    explicit THtmlDocument(const core::TContentSource *files, QObject *parent = nullptr);

    // Loads the page at a program path; a picture file (.gif .jpg .jpeg .bmp .png) becomes a page
    // with one img of it. On failure the shown document stays, LastError() tells why ("Can't locate
    // file: " + path for a missing one) and the result is false.
    bool LoadFile(const std::string &path);
    // Shows the HTML (bytes as a page holds them); the current file stays the base for references.
    void LoadFromString(const std::string &html);
    // Empties the document and forgets its file (not QTextDocument::clear, which keeps the file).
    void Reset();

    // Program path of the shown document (Windows-1251); empty before the first load.
    const std::string &CurrentFile() const { return m_currentFile; }
    // The HTML as loaded: the page's bytes, the string given to LoadFromString, or the page built
    // for a picture.
    const std::string &Source() const { return m_source; }
    // The <title> of the shown document, Windows-1251.
    std::string Title() const;
    const QString &LastError() const { return m_lastError; }
    // Size in pixels of the last picture read for this document.
    QSize LastPictureSize() const { return m_lastPictureSize; }

    // The document as one UTF-16 code unit per position (see core/viewer/source_map.h).
    const std::u16string &DisplayedText();
    // Byte position in Source() of the displayed character at a document position, or -1.
    int SourcePos(int displayPos);
    // The first document position whose character comes from sourcePos or behind it, or -1.
    int DisplayPos(int sourcePos);
    // Start of the first hit at or after `from` by the find rule of core/viewer/find_rule.h, or -1;
    // *length gets the hit's length in document positions. The pictures of comment marks do not
    // part a word: a hit may hold them and is then longer than `what`. Lines are those of the
    // current layout; a block not laid out counts as one line.
    int FindText(const std::string &what, int from, bool wholeWord, bool matchCase, int *length = nullptr);
    // The same by word forms (core/search/forms_find.h).
    int FindForms(core::TFormsQuery &query, int from, int *length = nullptr);
    // For a position inside a word (comment marks do not part it): the position right behind the
    // word's last letter; any other position as it is.
    int WordEnd(int pos);

    // The bytes of a file by path, or nullopt when neither archive nor disk has it (or the archive
    // member is damaged).
    std::optional<std::string> ReadFile(const std::string &path) const;
    const core::TContentSource *Files() const { return m_files; }
    // A page's bytes as text: Windows-1251, or UTF-8 when the page says so.
    static QString DecodeHtml(const std::string &html);
    // A style sheet's bytes as text: Windows-1251, or UTF-8 after a byte order mark or @charset.
    static QString DecodeStyleSheet(const std::string &css);

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    const core::TSourceMap &Map();
    const core::TFindText &FindTextOf();
    void SetSource(std::string html);
    void Invalidate();

    const core::TContentSource *m_files;
    std::string m_currentFile;
    std::string m_source;
    QString m_lastError;
    QSize m_lastPictureSize;
    std::u16string m_displayed;
    bool m_displayedValid = false;
    core::TSourceMap m_map;
    bool m_mapValid = false;
    core::TFindText m_findText;
    bool m_findTextValid = false;
    // What loadResource read for the current file, by type and program path: a document asks again
    // at every layout and paint.
    QHash<QString, QVariant> m_resources;
};

} // namespace platform
