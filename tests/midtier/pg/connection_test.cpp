// The libpq wrapper against a real server: values travel unchanged, failures arrive as
// plat::Error with the server's code and text, a lost server is told apart.
#include "midtier/pg/connection.h"

#include <gtest/gtest.h>

#include "midtier/pg/pg_error.h"
#include "midtier/pg/url.h"
#include "support/pg_server.h"

namespace {

TEST(PgConnection, ValuesTravelUnchangedBothWays) {
  TAV_NEED_POSTGRES(server);
  support::ScratchDatabase scratch(server);
  pg::Connection c = pg::Connection::open(scratch.url());
  c.exec("CREATE TABLE v (i bigint, d double precision, n numeric(28,10), t text)");
  c.execute("INSERT INTO v VALUES ($1, $2, $3, $4), ($5, $6, $7, $8)",
          pg::Params(int64_t{9007199254740993}, 0.1 + 0.2, "3.1500000000", "半成品\ttab\nline",  //
                     nullptr, std::optional<double>(), std::optional<std::string>(), std::string()));
  const pg::Result r = c.query("SELECT i, d, n, t FROM v ORDER BY i NULLS LAST");
  ASSERT_EQ(r.rows(), 2);
  EXPECT_EQ(r.getInt64(0, 0), 9007199254740993);
  EXPECT_EQ(r.getDouble(0, 1), 0.1 + 0.2);  // the shortest text form reads back as the same double
  EXPECT_EQ(r.text(0, 2), "3.1500000000");
  EXPECT_EQ(r.text(0, 3), "半成品\ttab\nline");
  EXPECT_EQ(r.kind(0), pg::Kind::Integer);
  EXPECT_EQ(r.kind(1), pg::Kind::Real);
  EXPECT_EQ(r.kind(2), pg::Kind::Decimal);
  EXPECT_EQ(r.scale(2), 10);
  EXPECT_EQ(r.kind(3), pg::Kind::Text);
  EXPECT_EQ(r.columnName(3), "t");
  for (int col = 0; col < 3; ++col) EXPECT_TRUE(r.isNull(1, col)) << col;
  EXPECT_FALSE(r.isNull(1, 3));  // the empty text is not null
  EXPECT_EQ(c.queryInt("SELECT count(*) FROM v WHERE t = $1", pg::Params("")), 1);
  EXPECT_THROW((void)r.getInt64(0, 3), plat::Error);
}

TEST(PgConnection, FailuresCarryTheServersCodeTextAndStatement) {
  TAV_NEED_POSTGRES(server);
  support::ScratchDatabase scratch(server);
  pg::Connection c = pg::Connection::open(scratch.url());
  c.exec("CREATE TABLE k (id integer PRIMARY KEY)");
  c.exec("INSERT INTO k VALUES (1)");
  try {
    c.exec("INSERT INTO k VALUES (1)");
    FAIL() << "a duplicate key was accepted";
  } catch (const pg::Error& e) {
    EXPECT_EQ(e.sqlState(), "23505");
    EXPECT_EQ(e.number(), plat::Error::database("", "").number());
    EXPECT_EQ(e.source(), "PostgreSQL");
    EXPECT_NE(e.description().find("duplicate key"), std::string::npos) << e.description();
    EXPECT_NE(e.description().find("Key (id)=(1) already exists"), std::string::npos) << e.description();
    EXPECT_NE(e.description().find("INSERT INTO k VALUES (1)"), std::string::npos) << e.description();
    EXPECT_FALSE(e.connectionLost());
  }
  try {
    (void)c.query("SELEC 1");
    FAIL() << "a syntax error was accepted";
  } catch (const pg::Error& e) {
    EXPECT_EQ(e.sqlState(), "42601");
  }
  // The connection stays usable after a failed statement.
  EXPECT_EQ(c.queryInt("SELECT count(*) FROM k"), 1);
}

TEST(PgConnection, ConnectingNamesTheDatabaseButNeverThePassword) {
  TAV_NEED_POSTGRES(server);
  const std::string missing = support::withDatabaseName(server, "tav_no_such_database");
  try {
    (void)pg::Connection::open(missing);
    FAIL() << "connected to a missing database";
  } catch (const pg::Error& e) {
    EXPECT_TRUE(e.connectionLost());
    EXPECT_NE(e.description().find("tav_no_such_database"), std::string::npos) << e.description();
  }
  EXPECT_EQ(pg::redactedUrl("postgresql://ann:s3cret@db.local:5433/co"), "postgresql://ann:***@db.local:5433/co");
  EXPECT_EQ(pg::redactedUrl("postgresql://ann@db.local/co?password=s3cret&sslmode=require"),
            "postgresql://ann@db.local/co?password=***&sslmode=require");
  EXPECT_EQ(pg::redactedUrl("postgresql://ann@h/co"), "postgresql://ann@h/co");
  EXPECT_TRUE(pg::isServerUrl("postgres://h/co"));
  EXPECT_FALSE(pg::isServerUrl("/data/postgresql://co.db"));
}

TEST(PgConnection, ALostServerIsToldApartAndAnOpenTransactionLeavesNothing) {
  TAV_NEED_POSTGRES(server);
  support::ScratchDatabase scratch(server);
  pg::Connection admin = pg::Connection::open(scratch.url());
  admin.exec("CREATE TABLE w (id integer)");
  pg::Connection client = pg::Connection::open(scratch.url());
  const int64_t pid = client.queryInt("SELECT pg_backend_pid()");
  {
    pg::Transaction transaction(client);
    client.exec("INSERT INTO w VALUES (1), (2)");
    EXPECT_TRUE(client.inTransaction());
    (void)admin.query("SELECT pg_terminate_backend($1)", pg::Params(pid));
    try {
      client.exec("INSERT INTO w VALUES (3)");
      FAIL() << "a terminated connection still ran a statement";
    } catch (const pg::Error& e) {
      EXPECT_TRUE(e.connectionLost()) << e.sqlState() << " " << e.description();
    }
  }  // the rollback on the dead connection must not throw out of the destructor
  EXPECT_EQ(admin.queryInt("SELECT count(*) FROM w"), 0);
}

TEST(PgConnection, CopySendsRowsAndAMalformedRowRefusesAll) {
  TAV_NEED_POSTGRES(server);
  support::ScratchDatabase scratch(server);
  pg::Connection c = pg::Connection::open(scratch.url());
  c.exec("CREATE TABLE r (id integer, t text)");
  std::string rows;
  for (int i = 1; i <= 5000; ++i) rows += std::to_string(i) + "\tx" + std::to_string(i) + "\n";
  EXPECT_EQ(c.copyIn("COPY r (id, t) FROM STDIN", rows), 5000);
  EXPECT_EQ(c.queryInt("SELECT sum(id) FROM r"), 5000 * 5001 / 2);
  EXPECT_THROW(c.copyIn("COPY r (id, t) FROM STDIN", "1\ta\nnot-a-number\tb\n"), pg::Error);
  EXPECT_EQ(c.queryInt("SELECT count(*) FROM r"), 5000);
  EXPECT_EQ(c.queryInt("SELECT 1"), 1);  // usable after the refused COPY
}

}  // namespace
