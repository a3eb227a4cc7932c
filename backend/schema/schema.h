#pragma once
// The catalogue of tables the table interface serves: columns, types, relations and keys.
// Every identifier that reaches SQL is checked against this catalogue first.
#include <optional>
#include <string>
#include <vector>

namespace talvo::schema {

// The feed of deleted records (table_name, row_id, school_id; updated_at is the time of deletion),
// kept this many days.
inline constexpr const char* kDeletionFeed = "deleted_records";
inline constexpr int kDeletionFeedDays = 30;

enum class Type { Uuid, Text, Int, Number, Bool, Date, Time, Timestamp };

const char* type_name(Type type);

// What the backend puts in a column when an insert leaves it out.
enum class Default { None, NewUuid, Now, Value, RandomCode, Sequence };

struct Column {
    std::string name;
    Type type = Type::Text;
    bool not_null = false;
    Default default_kind = Default::None;
    std::string default_value;     // JSON literal for Default::Value; the prefix for Default::Sequence
    std::string sequence_when;     // Default::Sequence: issue a number only when this column is set
    std::string references;        // target table of a foreign key, empty if none
    std::string on_delete;         // "CASCADE", "SET NULL" or empty
    bool backend_only = false;     // clients may send it back unchanged, never change it
    bool actor = false;            // must hold the caller's own profile id
    bool set_by_backend = false;   // created_at / updated_at: client values are ignored
    bool fixed_at_insert = false;  // set once when the row is stored; an update's value is ignored
};

struct Table {
    std::string name;
    std::vector<Column> columns;
    std::vector<std::vector<std::string>> unique_keys;  // besides the primary key `id`
    bool school_scoped = true;                          // has `school_id` naming its tenant
    bool client_writable = true;                        // false: rows written only by the backend

    const Column* column(const std::string& name) const;
    bool has_column(const std::string& name) const { return column(name) != nullptr; }
};

// A relation an embedded select can follow: from `from` to `to` through `via` (a column of
// the table that holds the foreign key).
struct Relation {
    std::string from;
    std::string to;
    std::string fk_table;  // the table that holds the foreign key column
    std::string fk_column;
    bool many;  // true when `to` holds the key: a list of rows
};

class Catalogue {
public:
    Catalogue();
    const Table* table(const std::string& name) const;
    const std::vector<Table>& tables() const { return tables_; }
    // Every relation from `from` to a table named `member`.
    std::vector<Relation> relations(const std::string& from, const std::string& member) const;
    // SQL that creates every table and index (idempotent).
    std::string ddl() const;

private:
    std::vector<Table> tables_;
};

const Catalogue& catalogue();

// CREATE TABLE for `table` under the name `as_name` (its columns, keys and delete rules).
std::string create_table_sql(const Table& table, const std::string& as_name);

}  // namespace talvo::schema
