/*
 * Describes the tables of a school database as data and turns that description into SQLite DDL.
 * Small builders make columns, build_tables assembles them into tables, and one shared catalogue
 * then answers lookups of tables, columns and key relations. Delete rules, unique keys and
 * not-null marks reach the DDL, while defaults and write permissions stay as flags. The generated
 * triggers move updated_at and record deletions, and they depend on the column names id, school_id
 * and updated_at.
 */
#include "schema/schema.h"

#include <sstream>

namespace talvo::schema {

// Gives the PostgreSQL name of a type, not its SQLite storage: a Bool is "boolean" here and
// INTEGER in sql_type. A new type needs a case in both, or each falls back to text.
const char* type_name(Type type) {
    switch (type) {
        case Type::Uuid:
            return "uuid";
        case Type::Text:
            return "text";
        case Type::Int:
            return "integer";
        case Type::Number:
            return "numeric";
        case Type::Bool:
            return "boolean";
        case Type::Date:
            return "date";
        case Type::Time:
            return "time without time zone";
        case Type::Timestamp:
            return "timestamp with time zone";
    }
    return "text";
}

// The pointer aims into this table's own vector, so it is good only while the table lives and its
// columns are not changed. Null means no such column.
const Column* Table::column(const std::string& n) const {
    for (const auto& c : columns)
        if (c.name == n) return &c;
    return nullptr;
}

namespace {

// Small builders keep the catalogue below readable.
Column col(std::string name, Type type) {
    Column c;
    c.name = std::move(name);
    c.type = type;
    return c;
}
Column req(std::string name, Type type) {
    Column c = col(std::move(name), type);
    c.not_null = true;
    return c;
}
// The primary key comes from the column's name, which create_table_sql checks, not from this
// builder.
Column id() {
    Column c = req("id", Type::Uuid);
    c.default_kind = Default::NewUuid;
    return c;
}
// Deleting a school deletes the row. The DDL finds this column by its name, so renaming it would
// break the indexes and triggers of school-scoped tables.
Column school() {
    Column c = req("school_id", Type::Uuid);
    c.references = "schools";
    c.on_delete = "CASCADE";
    return c;
}
// An empty on_delete writes no clause, and SQLite then applies NO ACTION: with foreign keys on, a
// parent that a row still names cannot be deleted. SET NULL needs `required` to be false, or the
// deletion fails on the not-null column.
Column ref(std::string name, std::string table, bool required, std::string on_delete) {
    Column c = col(std::move(name), Type::Uuid);
    c.not_null = required;
    c.references = std::move(table);
    c.on_delete = std::move(on_delete);
    return c;
}
Column stamp(std::string name) {
    Column c = req(std::move(name), Type::Timestamp);
    c.default_kind = Default::Now;
    c.set_by_backend = true;
    return c;
}
Column now_default(std::string name) {
    Column c = col(std::move(name), Type::Timestamp);
    c.default_kind = Default::Now;
    return c;
}
// The value is JSON text, so a string carries its own quotes ("active") while 1 and false stand
// bare. No DEFAULT clause is written to the DDL, so plain SQL that inserts a row must supply the
// required columns itself.
Column with_default(Column c, std::string json_literal) {
    c.default_kind = Default::Value;
    c.default_value = std::move(json_literal);
    return c;
}
// An unguessable code the backend issues on insert.
Column code(std::string name) {
    Column c = col(std::move(name), Type::Text);
    c.default_kind = Default::RandomCode;
    return c;
}
// A per-school number ("RCP-000001") the backend issues on insert, when `when` is empty or set.
Column issued_number(std::string name, std::string prefix, std::string when = "") {
    // Here default_value holds the prefix, not a JSON literal as in with_default. sequence_when
    // names the column that must be set: payments pass invoice_id, so a payment without an invoice
    // is issued no number.
    Column c = col(std::move(name), Type::Text);
    c.default_kind = Default::Sequence;
    c.default_value = std::move(prefix);
    c.sequence_when = std::move(when);
    c.backend_only = true;
    return c;
}
Column backend_only(Column c) {
    c.backend_only = true;
    return c;
}
Column actor(Column c) {
    c.actor = true;
    return c;
}
std::vector<Column> texts(std::initializer_list<const char*> names) {
    std::vector<Column> out;
    for (auto n : names) out.push_back(col(n, Type::Text));
    return out;
}

// Flattens the groups into one list, whose order becomes the column order of the CREATE TABLE.
// Grouping lets shared runs such as stamps() be appended whole.
Table make(std::string name, std::vector<std::vector<Column>> groups,
           std::vector<std::vector<std::string>> unique = {}) {
    Table t;
    t.name = std::move(name);
    for (auto& g : groups)
        for (auto& c : g) t.columns.push_back(std::move(c));
    t.unique_keys = std::move(unique);
    return t;
}

// Marks every column of a table as backend-only: clients never write its rows.
Table backend_table(Table t) {
    t.client_writable = false;
    for (auto& c : t.columns) c.backend_only = true;
    return t;
}

const Type U = Type::Uuid, T = Type::Text, I = Type::Int, N = Type::Number, B = Type::Bool, D = Type::Date,
           Ti = Type::Time;

// The list order is the creation order in ddl, and each table follows those its keys name. An edit
// here does not alter a table that already exists, because the DDL says IF NOT EXISTS;
// rebuild_changed_keys covers only changed delete rules.
std::vector<Table> build_tables() {
    std::vector<Table> t;
    // created_at and updated_at on every kind: the desktop sync's version check reads updated_at.
    auto stamps = [] { return std::vector<Column>{stamp("created_at"), stamp("updated_at")}; };

    Table schools = make("schools", {{id(), with_default(req("name", T), "\"\""), col("founded_year", I)},
                                     texts({"school_type",
                                            "ownership",
                                            "registration_number",
                                            "motto",
                                            "address",
                                            "city",
                                            "region",
                                            "country",
                                            "phone",
                                            "email",
                                            "website",
                                            "proprietor_name",
                                            "proprietor_phone",
                                            "proprietor_email",
                                            "principal_name",
                                            "principal_phone",
                                            "principal_email",
                                            "logo_url",
                                            "brand_primary",
                                            "brand_accent",
                                            "language_of_instruction",
                                            "grading_scale"}),
                                     {col("academic_year_start_month", I), col("academic_year_end_month", I),
                                      col("student_count_estimate", I), col("teacher_count_estimate", I),
                                      col("description", T), col("authorization_doc_url", T), col("onboarding_step", I),
                                      col("onboarding_completed_at", Type::Timestamp)},
                                     stamps()});
    // A school row has no school_id column, which the school indexes and the tombstone trigger
    // would name.
    schools.school_scoped = false;
    t.push_back(schools);

    // The id has no generated default, so whoever inserts a profile supplies it. With SET NULL a
    // profile outlives its school, unlike rows built with school().
    Table profiles = backend_table(make("profiles", {{req("id", U), col("full_name", T), col("email", T),
                                                      col("role", T), ref("school_id", "schools", false, "SET NULL")},
                                                     stamps()}));
    profiles.school_scoped = true;
    t.push_back(profiles);

    // The code is unique over all schools, since the key holds it alone. Several students may have
    // a null code, because SQLite takes nulls in a unique index as distinct.
    t.push_back(
        make("students",
             {{id(), school(), req("first_name", T), req("last_name", T), col("grade_level", T),
               with_default(req("status", T), "\"active\"")},
              texts({"email", "phone", "guardian_name", "guardian_phone"}),
              {backend_only(ref("profile_id", "profiles", false, "SET NULL")), backend_only(code("verification_code"))},
              stamps()},
             {{"verification_code"}}));
    t.push_back(make("teachers", {{id(), school(), req("full_name", T)},
                                  texts({"email", "phone", "subject"}),
                                  {backend_only(ref("profile_id", "profiles", false, "SET NULL"))},
                                  stamps()}));
    t.push_back(make("classes",
                     {{id(), school(), req("name", T), col("room", T), ref("teacher_id", "teachers", false, "SET NULL"),
                       col("day_of_week", I), col("start_time", Ti), col("end_time", Ti), col("subject", T)},
                      stamps()}));
    t.push_back(
        make("subjects",
             {{id(), school(), req("name", T), col("code", T), with_default(col("coefficient", N), "1")}, stamps()}));
    t.push_back(make(
        "class_subjects",
        {{id(), school(), ref("class_id", "classes", true, "CASCADE"), ref("subject_id", "subjects", true, "CASCADE"),
          ref("teacher_id", "teachers", false, "SET NULL"), with_default(col("coefficient", N), "1")},
         stamps()}));
    // The limit of one current row per school is not set here: it comes from a partial unique
    // index near the end of ddl, which does the same for terms.
    t.push_back(make("academic_years", {{id(), school(), req("name", T), col("start_date", D), col("end_date", D),
                                         with_default(req("is_current", B), "false")},
                                        stamps()}));
    t.push_back(
        make("terms", {{id(), school(), ref("academic_year_id", "academic_years", false, "CASCADE"), req("name", T),
                        col("start_date", D), col("end_date", D), with_default(req("is_current", B), "false")},
                       stamps()}));
    t.push_back(make("enrollments", {{id(), school(), ref("student_id", "students", true, "CASCADE"),
                                      ref("class_id", "classes", true, "CASCADE")},
                                     stamps()}));
    // A student may be marked in two classes on one day, but not twice in one. The class key has
    // no delete action, so a class with attendance cannot be deleted alone. That does not block
    // deleting the school, because SQLite checks NO ACTION at the end of the statement, when the
    // cascade has removed both sides.
    t.push_back(
        make("attendance",
             {{id(), school(), ref("student_id", "students", true, "CASCADE"), ref("class_id", "classes", true, ""),
               req("date", D), req("status", T), ref("term_id", "terms", false, "SET NULL"),
               actor(ref("marked_by", "profiles", false, "SET NULL"))},
              stamps()},
             {{"student_id", "class_id", "date"}}));
    t.push_back(
        make("assessment_types", {{id(), school(), req("name", T), with_default(req("weight", N), "0")}, stamps()}));
    t.push_back(make("assessments", {{id(), school(), ref("class_subject_id", "class_subjects", true, "CASCADE"),
                                      ref("term_id", "terms", false, "SET NULL"), req("name", T), col("kind", T),
                                      with_default(req("max_score", N), "20"), with_default(req("weight", N), "1")},
                                     stamps()}));
    // A mark can name an assessment, or a subject, term and assessment type directly, and each way
    // has its own unique key. Nulls count as distinct, so a key binds only when all its columns
    // are set: two marks of one student without an assessment_id pass the first key, and the
    // second parts them only if subject, term and type are filled. A class, subject, term or type
    // cannot be deleted alone while a mark names it.
    t.push_back(
        make("marks",
             {{id(), school(), ref("student_id", "students", true, "CASCADE"), col("score", N),
               ref("assessment_id", "assessments", false, "CASCADE"), ref("class_id", "classes", false, ""),
               ref("subject_id", "subjects", false, ""), ref("term_id", "terms", false, ""),
               ref("assessment_type_id", "assessment_types", false, ""), with_default(col("max_score", N), "20"),
               actor(ref("recorded_by", "profiles", false, "SET NULL"))},
              stamps()},
             {{"assessment_id", "student_id"}, {"student_id", "subject_id", "term_id", "assessment_type_id"}}));
    t.push_back(make(
        "grade_bands",
        {{id(), school(), req("grade", T), req("min_score", N), req("max_score", N), col("remark", T)}, stamps()}));
    t.push_back(make(
        "announcements",
        {{id(), school(), req("title", T), req("body", T), with_default(req("category", T), "\"general\""),
          with_default(req("audience", T), "\"school\""), ref("class_id", "classes", false, "CASCADE"),
          col("target_role", T), actor(ref("created_by", "profiles", false, "SET NULL")), now_default("published_at")},
         stamps()}));
    t.push_back(make("fee_items", {{id(), school(), req("name", T), with_default(req("category", T), "\"other\""),
                                    with_default(req("amount", N), "0"), ref("class_id", "classes", false, "CASCADE"),
                                    ref("term_id", "terms", false, "SET NULL")},
                                   stamps()}));
    // A fee item charged to a student cannot be deleted alone. The unique key stops a second
    // charge of one item to one student in one term, but not where the item or term is null.
    t.push_back(make("student_fees",
                     {{id(), school(), ref("student_id", "students", true, "CASCADE"),
                       ref("fee_item_id", "fee_items", false, ""), ref("term_id", "terms", false, "SET NULL"),
                       col("description", T), with_default(req("amount_due", N), "0"), col("discount_amount", N)},
                      stamps()},
                     {{"student_id", "fee_item_id", "term_id"}}));
    t.push_back(
        make("invoices",
             {{id(), school(), ref("student_id", "students", true, "CASCADE"), with_default(req("total", N), "0"),
               col("due_date", D), issued_number("reference", "INV-"), now_default("issued_at")},
              stamps()},
             {{"school_id", "reference"}}));
    // Deleting a fee item only clears the key; the line keeps its own description and amount.
    t.push_back(make("invoice_items", {{id(), school(), ref("invoice_id", "invoices", true, "CASCADE"),
                                        ref("fee_item_id", "fee_items", false, "SET NULL"), col("description", T),
                                        with_default(req("amount", N), "0")},
                                       stamps()}));
    // The student and invoice keys have no delete action, so a recorded payment blocks deleting
    // either one alone. Payments with a null receipt number do not clash in the unique key.
    t.push_back(make("payments",
                     {{id(), school(), ref("student_id", "students", true, ""),
                       ref("term_id", "terms", false, "SET NULL"), ref("invoice_id", "invoices", false, ""),
                       req("amount", N), req("method", T), now_default("paid_at"), col("note", T), col("reference", T),
                       col("payer_name", T), issued_number("receipt_number", "RCP-", "invoice_id"),
                       actor(ref("recorded_by", "profiles", false, "SET NULL"))},
                      stamps()},
                     {{"school_id", "receipt_number"}}));
    t.push_back(make("guardians", {{id(), school(), req("full_name", T), col("email", T), col("phone", T)}, stamps()}));
    t.push_back(make("student_guardians", {{id(), school(), ref("student_id", "students", true, "CASCADE"),
                                            ref("guardian_id", "guardians", true, "CASCADE"), col("relationship", T)},
                                           stamps()}));
    t.push_back(
        backend_table(make("guardian_links", {{id(), school(), ref("parent_profile_id", "profiles", true, "CASCADE"),
                                               ref("student_id", "students", true, "CASCADE"), col("relationship", T)},
                                              stamps()})));
    t.push_back(make(
        "timetable_slots",
        {{id(), school(), ref("class_id", "classes", true, "CASCADE"), ref("subject_id", "subjects", false, "SET NULL"),
          ref("teacher_id", "teachers", false, "SET NULL"), ref("term_id", "terms", false, "SET NULL"),
          req("day_of_week", I), req("start_time", Ti), req("end_time", Ti), col("room", T)},
         stamps()}));
    t.push_back(make("report_remarks",
                     {{id(), school(), ref("student_id", "students", true, "CASCADE"),
                       ref("term_id", "terms", true, ""), col("teacher_remark", T), col("principal_remark", T)},
                      stamps()},
                     {{"student_id", "term_id"}}));
    // Neither sender_id nor recipient_id is a foreign key, so a message stays unchanged when a
    // profile is deleted.
    t.push_back(make("messages", {{id(), school(), actor(req("sender_id", U)), col("recipient_id", U), req("body", T),
                                   col("thread_type", T), col("read_at", Type::Timestamp)},
                                  stamps()}));
    // The target column also picks the parent table: student_id gives students and any other name
    // gives teachers, so a third kind of target needs a change here. A code is unique within its
    // own table, across schools, but not between the two invite tables.
    auto invite = [&](const char* name, const char* target, bool parent_kinds) {
        std::vector<Column> c{
            id(), school(), ref(target, std::string(target) == "student_id" ? "students" : "teachers", true, "CASCADE"),
            req("invite_code", T)};
        if (parent_kinds) {
            c.push_back(with_default(req("kind", T), "\"parent\""));
            c.push_back(col("relationship", T));
        }
        c.push_back(actor(ref("created_by", "profiles", false, "SET NULL")));
        // The backend sets the expiry on insert (invites/invite_rules); no update moves it.
        Column expires = req("expires_at", Type::Timestamp);
        expires.fixed_at_insert = true;
        c.push_back(expires);
        c.push_back(backend_only(col("used_at", Type::Timestamp)));
        return make(name, {c, stamps()}, {{"invite_code"}});
    };
    t.push_back(invite("student_invites", "student_id", true));
    t.push_back(invite("teacher_invites", "teacher_id", false));
    t.push_back(make("library_resources", {{id(), school(), req("title", T), col("description", T), col("subject", T),
                                            col("grade_level", T), req("file_url", T), col("file_type", T),
                                            actor(ref("uploaded_by", "profiles", false, "SET NULL"))},
                                           stamps()}));
    t.push_back(backend_table(make("audit_log", {{id(), school(), ref("actor_id", "profiles", false, "SET NULL"),
                                                  req("action", T), req("table_name", T), col("summary", T)},
                                                 stamps()})));
    Table leads = backend_table(
        make("marketing_leads", {{id(), req("kind", T), req("email", T)},
                                 texts({"full_name", "school_name", "phone", "source_path", "locale", "message"}),
                                 stamps()}));
    // Leads have no school_id, so they get neither school indexes nor tombstones.
    leads.school_scoped = false;
    t.push_back(leads);
    // The deletion feed: triggers write one row per deleted record of every school-scoped table,
    // so the desktop mirror learns deletions without listing every id. No key to schools: a
    // tombstone may outlive the school's rows it names.
    t.push_back(backend_table(
        make(kDeletionFeed, {{id(), req("school_id", U), req("table_name", T), req("row_id", U)}, stamps()})));
    return t;
}

// A version-4 UUID made by SQLite itself, for rows that triggers write.
constexpr const char* kSqlUuid =
    "lower(hex(randomblob(4))) || '-' || lower(hex(randomblob(2))) || '-4' || substr(lower(hex(randomblob(2))), 2) || "
    "'-' || substr('89ab', 1 + abs(random()) % 4, 1) || substr(lower(hex(randomblob(2))), 2) || '-' || "
    "lower(hex(randomblob(6)))";
// SQLite's %f gives seconds with three decimals and the literal 000 pads them to six, so
// 08:30:05.123 is written 08:30:05.123000+00:00. The time is UTC and the width fixed, so texts of
// this form sort as times do, which the pruning of the feed relies on.
constexpr const char* kSqlNow = "strftime('%Y-%m-%dT%H:%M:%f000+00:00', 'now')";

// Tombstones of a deleted row; those older than the feed keeps are dropped as new ones come.
std::string tombstone_trigger(const std::string& table) {
    std::ostringstream sql;
    // For each deleted row the trigger first copies OLD.id and OLD.school_id into the feed, then
    // removes feed rows past the age limit; a limit of 30 would read '-30 days'. Pruning happens
    // only on a deletion, so old tombstones stay while nothing is deleted. The table name goes in
    // as both identifier and string without escaping, so it must hold no quotes.
    sql << "CREATE TRIGGER IF NOT EXISTS \"" << table << "_tombstone\" AFTER DELETE ON \"" << table
        << "\" FOR EACH ROW BEGIN INSERT INTO " << kDeletionFeed
        << " (id, school_id, table_name, row_id, created_at, updated_at) VALUES (" << kSqlUuid << ", OLD.school_id, '"
        << table << "', OLD.id, " << kSqlNow << ", " << kSqlNow << "); DELETE FROM " << kDeletionFeed
        << " WHERE updated_at < strftime('%Y-%m-%dT%H:%M:%f000+00:00', 'now', '-" << kDeletionFeedDays
        << " days'); END;\n";
    return sql.str();
}

// Bools are integers, which is why ddl can test is_current = 1. Uuids, dates and times fall to the
// default, so SQL compares them as strings.
std::string sql_type(Type type) {
    switch (type) {
        case Type::Int:
        case Type::Bool:
            return "INTEGER";
        case Type::Number:
            return "REAL";
        default:
            return "TEXT";
    }
}

}  // namespace

Catalogue::Catalogue() : tables_(build_tables()) {}

const Table* Catalogue::table(const std::string& name) const {
    for (const auto& t : tables_)
        if (t.name == name) return &t;
    return nullptr;
}

// Looks for keys both ways. The last field is false when `from` holds the key and true when
// `member` does: teachers to classes gives classes.teacher_id with true, and classes to teachers
// gives the same key with false. An unknown table and an unrelated pair both give an empty list.
std::vector<Relation> Catalogue::relations(const std::string& from, const std::string& member) const {
    std::vector<Relation> out;
    const Table* a = table(from);
    const Table* b = table(member);
    if (!a || !b) return out;
    for (const auto& c : a->columns)
        if (c.references == member) out.push_back({from, member, from, c.name, false});
    for (const auto& c : b->columns)
        if (c.references == from) out.push_back({from, member, member, c.name, true});
    return out;
}

// ddl passes the table's own name and the rebuild a temporary one, so both get the same columns
// and keys. In attendance, class_id becomes "class_id" TEXT NOT NULL REFERENCES "classes"(id), and
// student_id also gets ON DELETE CASCADE. Unique keys are left to ddl.
std::string create_table_sql(const Table& t, const std::string& as_name) {
    std::ostringstream sql;
    sql << "CREATE TABLE IF NOT EXISTS \"" << as_name << "\" (";
    bool first = true;
    for (const auto& c : t.columns) {
        if (!first) sql << ", ";
        first = false;
        sql << '"' << c.name << "\" " << sql_type(c.type);
        // SQLite lets a TEXT primary key be null, so the NOT NULL below is still needed. A text
        // key is also no alias of rowid, which the touch trigger and the rebuild use separately.
        if (c.name == "id") sql << " PRIMARY KEY";
        if (c.not_null) sql << " NOT NULL";
        if (!c.references.empty()) {
            sql << " REFERENCES \"" << c.references << "\"(id)";
            if (!c.on_delete.empty()) sql << " ON DELETE " << c.on_delete;
        }
    }
    sql << ");\n";
    return sql.str();
}

// Returns one script that can run again on an existing database, as each CREATE says IF NOT
// EXISTS; for the same reason a changed definition under an old name is ignored. Surplus current
// rows must be cleared before the index that permits only one, or creating it would fail.
std::string Catalogue::ddl() const {
    std::ostringstream sql;
    for (const auto& t : tables_) {
        sql << create_table_sql(t, t.name);
        // Unique indexes are numbered by their place in unique_keys, as marks_key0 and marks_key1.
        // Append new keys at the end: one put first would take a name that an existing database
        // already uses for the old columns.
        int n = 0;
        for (const auto& key : t.unique_keys) {
            sql << "CREATE UNIQUE INDEX IF NOT EXISTS \"" << t.name << "_key" << n++ << "\" ON \"" << t.name << "\"(";
            for (std::size_t i = 0; i < key.size(); ++i) sql << (i ? ", " : "") << '"' << key[i] << '"';
            sql << ");\n";
        }
        // Every update moves the version, also updates made by the backend's own SQL that do not
        // set it (requests through the table interface set a strictly increasing value).
        if (t.has_column("updated_at"))
            sql << "CREATE TRIGGER IF NOT EXISTS \"" << t.name << "_touch\" AFTER UPDATE ON \"" << t.name
                << "\" FOR EACH ROW WHEN NEW.updated_at IS OLD.updated_at BEGIN UPDATE \"" << t.name
                << "\" SET updated_at = strftime('%Y-%m-%dT%H:%M:%f000+00:00', 'now') WHERE rowid = NEW.rowid; END;\n";
        // A school's rows in storage order (plain reads), in id order (keyset pages) and by
        // version (changes since a time).
        if (t.school_scoped)
            sql << "CREATE INDEX IF NOT EXISTS \"" << t.name << "_school\" ON \"" << t.name
                << "\"(school_id);\nCREATE INDEX IF NOT EXISTS \"" << t.name << "_school_id\" ON \"" << t.name
                << "\"(school_id, id);\nCREATE INDEX IF NOT EXISTS \"" << t.name << "_school_changed\" ON \"" << t.name
                << "\"(school_id, updated_at);\n";
        // Pruning in the tombstone triggers filters on updated_at alone, which the school indexes
        // cannot serve because they start with school_id.
        if (t.name == kDeletionFeed)
            sql << "CREATE INDEX IF NOT EXISTS \"" << t.name << "_updated\" ON \"" << t.name << "\"(updated_at);\n";
        // On deleting a parent, SQLite looks up the rows that name it, and without an index it
        // scans the whole child table. school_id is skipped because the indexes above start with
        // it, and a name such as marks_school_id is already taken by the one on (school_id, id).
        for (const auto& c : t.columns)
            if (!c.references.empty() && c.name != "school_id")
                sql << "CREATE INDEX IF NOT EXISTS \"" << t.name << "_" << c.name << "\" ON \"" << t.name << "\"(\""
                    << c.name << "\");\n";
    }
    // Class ranks and the honour roll read a term's marks of a school from this index alone.
    sql << "CREATE INDEX IF NOT EXISTS \"marks_grading\" ON \"marks\"(school_id, term_id, class_id, student_id, "
           "subject_id, assessment_id, assessment_type_id, score, max_score);\n";
    // The audit log is read newest first, a page at a time: without this every read sorted all
    // of the school's entries.
    sql << "CREATE INDEX IF NOT EXISTS \"audit_log_school_created\" ON \"audit_log\"(school_id, created_at);\n";
    // One current academic year and one current term per school. Data stored before the rule
    // keeps the current row that readers already took (the first by start date), so the index
    // can be created.
    for (const std::string t : {"academic_years", "terms"})
        sql << "UPDATE \"" << t << "\" SET is_current = 0 WHERE is_current = 1 AND EXISTS (SELECT 1 FROM \"" << t
            << "\" o WHERE o.school_id = \"" << t
            << "\".school_id AND o.is_current = 1 AND (coalesce(o.start_date, '') < "
            << "coalesce(\"" << t << "\".start_date, '') OR (coalesce(o.start_date, '') = coalesce(\"" << t
            << "\".start_date, '') AND o.rowid < \"" << t << "\".rowid)));\n"
            << "CREATE UNIQUE INDEX IF NOT EXISTS \"" << t << "_one_current\" ON \"" << t
            << "\"(school_id) WHERE is_current = 1;\n";
    // After every table exists, since a trigger names the feed.
    for (const auto& t : tables_)
        if (t.school_scoped && t.name != kDeletionFeed) sql << tombstone_trigger(t.name);
    // The update of current rows keeps the earliest start date and, on a tie, the lowest rowid: of
    // two current terms starting in January and April, the April one is set to 0. Run again, it
    // finds nothing to change.
    return sql.str();
}

// Built on the first call, once even if threads race there, and kept to the end of the program. It
// is const, so threads can read it without a lock, and pointers to its tables stay valid.
const Catalogue& catalogue() {
    static const Catalogue instance;
    return instance;
}

}  // namespace talvo::schema
