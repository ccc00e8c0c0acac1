// The embedded engine's statements kept by their text: a batch translated and prepared once,
// sent again and again (a command's rows, a recordset's writes, the engine's own queries).
#include "sqliteengine.h"

#include "platform/fieldtypes.h"

#include <algorithm>

namespace platform::db::embedded {

Statement::Statement(sqlite3* db, const QString& sql) {
    const QByteArray text = sql.toUtf8();
    rc_ = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st_, nullptr);
}

const QList<FieldInfo>& Statement::fields() {
    if (!fieldsRead_) {
        const int cols = sqlite3_column_count(st_);
        fields_.reserve(cols);
        for (int c = 0; c < cols; ++c) {
            FieldInfo f = fieldFromDeclaredType(QString::fromUtf8(sqlite3_column_name(st_, c)),
                                                QString::fromUtf8(sqlite3_column_decltype(st_, c)));
            fields_.append(f);
        }
        fieldsRead_ = true;
    }
    return fields_;
}

void BatchUse::release() {
    if (!batch_) return;
    for (auto& p : batch_->prepared)
        for (const auto* st : {&p.condition, &p.sql, &p.elseSql})
            if (*st && (*st)->get()) {
                sqlite3_reset((*st)->get());
                sqlite3_clear_bindings((*st)->get());
            }
    batch_->inUse = false;
    batch_.reset();
}

// The translator refuses what the server refuses at compile time.
DbFailure refusal(const platform::sqlite::Translation& translation) {
    const int native = translation.nativeError ? translation.nativeError : code::NativeSyntax;
    return DbFailure{{item(code::CommandTextError, native, translation.error, QStringLiteral("42000"))}};
}

// The batch of `text`: the kept one, or one translated and prepared now (kept when every
// statement prepared and it changes no table).
std::shared_ptr<Batch> SqliteEngine::batchFor(const QString& text) {
    // The text found last, sent again as the same string (a command's, row after row), is
    // known without hashing it: a shared buffer cannot change while both hold it.
    if (lastBatch_ && text.isSharedWith(lastText_) && text.constData() == lastText_.constData() &&
        text.size() == lastText_.size() && !lastBatch_->inUse) {
        std::shared_ptr<Batch> batch = lastBatch_;
        return sentAgain(batch);
    }
    if (const auto it = batches_.constFind(text); it != batches_.constEnd() && !(*it)->inUse) {
        std::shared_ptr<Batch> batch = *it;
        lastText_ = text;
        lastBatch_ = batch;
        return sentAgain(batch);
    }
    ++compilations_;
    auto batch = std::make_shared<Batch>();
    const CheckedSchema schema(*schema_);
    batch->translation = platform::sqlite::translate(text, &schema);
    const auto& translation = batch->translation;
    if (!translation.error.isEmpty()) throw refusal(translation);
    // Every statement of the batch is prepared before any runs: a batch that does not compile
    // does nothing, as on SQL Server. A table that the batch itself creates is looked up when its
    // statement runs, as SQL Server resolves names late.
    batch->prepared.resize(size_t(translation.statements.size()));
    // A batch that changes tables (in any statement or branch, as the translator tells) is
    // compiled statement by statement as it runs: what follows the change is translated and
    // checked against the tables as the change leaves them.
    for (const auto& s : translation.statements)
        batch->changesTables = batch->changesTables || s.changesTables;
    bool whole = !batch->changesTables;
    const auto prepare = [&](const QString& sql, std::unique_ptr<Statement>& out) {
        if (sql.trimmed().isEmpty()) return;
        auto st = std::make_unique<Statement>(handle_, sql);
        if (st->rc() == SQLITE_OK) {
            out = std::move(st);
        } else {
            // Names are resolved when the statement runs, as SQL Server does.
            const QString why = QString::fromUtf8(sqlite3_errmsg(handle_));
            if (!batch->changesTables && !why.startsWith(QLatin1String("no such table"))) throw failure();
            whole = false;
        }
    };
    for (qsizetype k = 0; k < translation.statements.size(); ++k) {
        const auto& s = translation.statements[k];
        if (s.kind != platform::sqlite::Statement::Kind::Sql) continue;
        prepare(s.condition, batch->prepared[size_t(k)].condition);
        prepare(s.sql, batch->prepared[size_t(k)].sql);
        prepare(s.elseSql, batch->prepared[size_t(k)].elseSql);
    }
    if (whole) keep(text, batch);
    return batch;
}

// Most texts come once (a look-up by a code written into it), and a statement kept alive
// holds memory the next ones would use: a new text waits among the last few compiled and goes
// unless it comes again; a text sent again stays among so many, the one unused longest going
// first. A text let go is remembered by its hash alone for a while, so one that an operation
// sends once each time (with other texts in between) is known as sent again and stays.
void SqliteEngine::keep(const QString& key, const std::shared_ptr<Batch>& batch) {
    forgetLast();
    batch->lastUse = ++uses_;
    // One sent again may be replaced by a new one while it is in use.
    if (const auto it = batches_.constFind(key); it != batches_.constEnd() && !(*it)->once) --sentAgain_;
    batches_.insert(key, batch);
    const size_t hash = qHash(key);
    if (const auto d = std::find(dropped_.begin(), dropped_.end(), hash); d != dropped_.end()) {
        dropped_.erase(d);
        sentAgain(batch);
        return;
    }
    newKeys_.push_back({key, batch.get()});
    while (newKeys_.size() > kNewBatches) {
        const auto it = batches_.constFind(newKeys_.front().first);
        if (it != batches_.constEnd() && it->get() == newKeys_.front().second && (*it)->once &&
            !(*it)->inUse) {
            batches_.erase(it);
            dropped_.push_back(qHash(newKeys_.front().first));
            if (dropped_.size() > kDropped) dropped_.pop_front();
        }
        newKeys_.pop_front();
    }
}

const std::shared_ptr<Batch>& SqliteEngine::sentAgain(const std::shared_ptr<Batch>& batch) {
    batch->lastUse = ++uses_;
    if (batch->once) {
        batch->once = false;
        if (++sentAgain_ > kKeptBatches) {
            auto oldest = batches_.end();
            for (auto it = batches_.begin(); it != batches_.end(); ++it)
                if (!(*it)->once && !(*it)->inUse &&
                    (oldest == batches_.end() || (*it)->lastUse < (*oldest)->lastUse))
                    oldest = it;
            if (oldest != batches_.end()) {
                forgetLast();
                batches_.erase(oldest);
                --sentAgain_;
            }
        }
    }
    return batch;
}

// A batch in use stays with its user until it is done with it.
void SqliteEngine::forgetBatches() {
    forgetLast();
    batches_.clear();
    newKeys_.clear();
    sentAgain_ = 0;
}

// Whenever the kept batches change, the one found last is looked up again.
void SqliteEngine::forgetLast() {
    lastBatch_.reset();
    lastText_.clear();
}

// Generated SQLite text ("?" placeholders, no dialect), kept like the batches: a recordset
// writing row after row sends the same one again and again.
std::shared_ptr<Batch> SqliteEngine::generated(const QString& sql) {
    const QString key = QChar(0) + sql;
    if (const auto it = batches_.constFind(key); it != batches_.constEnd() && !(*it)->inUse)
        return sentAgain(*it);
    ++compilations_;
    auto batch = std::make_shared<Batch>();
    batch->prepared.resize(1);
    auto st = std::make_unique<Statement>(handle_, sql);
    if (st->rc() != SQLITE_OK) throw failure();
    batch->prepared[0].sql = std::move(st);
    keep(key, batch);
    return batch;
}

long SqliteEngine::executeBound(const QString& sql, const QVariantList& values,
                                std::optional<ResultSet>* rows) {
    BatchUse batch(generated(sql));
    sqlite3_stmt* st = batch->prepared[0].sql->get();
    if (!st) return 0;
    // The columns it writes, as the translator reads them (the recordset's INSERT and UPDATE): a
    // value written converts to the column's type. A value compared is the one the row stores,
    // and is bound as it is.
    if (!batch->markersRead) {
        const CheckedSchema schema(*schema_);
        const auto translation = platform::sqlite::translate(withoutConflictClause(sql), &schema);
        if (translation.statements.size() == 1) {
            batch->markers = translation.statements.first().markers;
            bool any = false;
            for (platform::sqlite::Marker& m : batch->markers) {
                if (!m.written) m.number.reset();
                any = any || m.number;
            }
            if (!any) batch->markers.clear();
        }
        batch->markersRead = true;
    }
    Binds binds;
    binds.list = &values;
    if (!batch->markers.isEmpty()) binds.markers = &batch->markers;
    // The new row read back (INSERT ... RETURNING).
    if (rows) {
        run(sql, batch->prepared[0].sql, rows, binds);
        return sqlite3_changes(handle_);
    }
    bindAll(st, binds);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) throw failure();
    return sqlite3_changes(handle_);
}

// The engine's own statements (transactions, the schema queries), prepared once too.
long SqliteEngine::runGenerated(const QString& sql, std::optional<ResultSet>* rows,
                                const QVariantList& values) {
    BatchUse batch(generated(sql));
    return run(sql, batch->prepared[0].sql, rows, &values);
}

} // namespace platform::db::embedded
