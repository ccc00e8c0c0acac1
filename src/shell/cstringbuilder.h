#pragma once

#include <QString>

// Builds a long text piece by piece in a buffer that grows by whole chunks, so additions
// copy only the new piece.
class cStringBuilder {
public:
    int Length() const { return length_; }
    int Capacity() const { return int(buffer_.size()); }
    int ChunkSize() const { return chunk_; }
    void setChunkSize(int iChunkSize) { chunk_ = iChunkSize; }

    QString toString() const { return buffer_.left(length_); }
    void TheString(const QString& sThis);
    void Clear();
    void AppendNL(const QString& sThis);
    void Append(const QString& sThis);
    void AppendByVal(QString sThis) { Append(sThis); }
    // Before the character at 0-based iIndex; error 9 when iIndex is past the end.
    void Insert(int iIndex, const QString& sThis);
    void InsertByVal(int iIndex, QString sThis) { Insert(iIndex, sThis); }
    // lLen characters from 0-based iIndex; error 9 when the range runs past the end.
    void Remove(int iIndex, int lLen);
    // 1-based position of sToFind from lStartIndex (1-based; 0 or below is the start), 0 when
    // missing. compare 0 is exact, 1 ignores case. Only matches wholly inside the text count.
    int Find(const QString& sToFind, int lStartIndex = 1, int compare = 1) const;
    // Gives back spare room in whole chunks, leaving at most one chunk spare.
    void HeapMinimize();

private:
    void growFor(qsizetype needed);

    QString buffer_; // Capacity characters; the first Length are the text
    int length_ = 0;
    int chunk_ = 8192;
};
