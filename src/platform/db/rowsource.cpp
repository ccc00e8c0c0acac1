#include "engine.h"

#include <algorithm>

namespace platform::db {

namespace {

// A result read whole, handed over in pieces.
class ReadRows final : public RowSource {
public:
    explicit ReadRows(ResultSet rs) : rs_(std::move(rs)) {}
    const QList<FieldInfo>& fields() const override { return rs_.fields; }
    bool fetch(int max, QList<QVariantList>& out) override {
        if (next_ >= rs_.rows.size()) return false;
        const qsizetype end = std::min(rs_.rows.size(), next_ + std::max(max, 1));
        for (; next_ < end; ++next_) out.append(std::move(rs_.rows[next_]));
        return true;
    }

private:
    ResultSet rs_;
    qsizetype next_ = 0;
};

} // namespace

std::unique_ptr<RowSource> Engine::openRows(const QString& text) {
    std::optional<ResultSet> rows;
    execute(text, &rows, nullptr);
    return std::make_unique<ReadRows>(rows ? std::move(*rows) : ResultSet());
}

bool Engine::hasTable(const QString& name, bool views) {
    const QString wanted = name.trimmed();
    const QStringList tables = tableNames(views);
    return std::any_of(tables.begin(), tables.end(), [&](const QString& t) {
        return t.trimmed().compare(wanted, Qt::CaseInsensitive) == 0;
    });
}

} // namespace platform::db
