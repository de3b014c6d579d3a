// The engine's client in memory, standing in for "npm:@supabase/supabase-js@2" when the
// functions run under node: the chains of the query builder the functions use over tables of
// plain rows, and an auth that knows the users `signIn` made. A primary key taken twice answers
// the database's unique-violation code. `engine.keysUsed` records which key reached each table.

export const engine = {
  tables: {},
  primaryKeys: {
    reward_grants: ["user_id", "idempotency_key"],
    reward_wallets: ["user_id"],
  },
  users: new Map(),
  keysUsed: [],
  reset() {
    this.tables = {};
    this.users = new Map();
    this.keysUsed = [];
  },
  rows(table) {
    this.tables[table] ??= [];
    return this.tables[table];
  },
  // A bearer for a new signed-in user.
  signIn(userId) {
    const token = `token-for-${userId}`;
    this.users.set(token, userId);
    return token;
  },
};

function query(table, run) {
  const filters = [];
  const orderings = [];
  const chain = {
    single: false,
    eq(column, value) {
      filters.push((row) => row[column] === value);
      return chain;
    },
    or(conditions) {
      const alternatives = conditions.split(",").map((condition) => {
        const [column, operator, ...value] = condition.split(".");
        if (operator !== "eq") throw new Error(`the fake knows no ${operator}`);
        return (row) => String(row[column]) === value.join(".");
      });
      filters.push((row) => alternatives.some((alternative) => alternative(row)));
      return chain;
    },
    order(column, options = {}) {
      orderings.push({ column, ascending: options.ascending !== false });
      return chain;
    },
    select() {
      return chain;
    },
    maybeSingle() {
      chain.single = true;
      return chain;
    },
    then(resolve, reject) {
      const matching = engine.rows(table).filter((row) => filters.every((filter) => filter(row)));
      for (const { column, ascending } of [...orderings].reverse()) {
        matching.sort((a, b) => (a[column] < b[column] ? -1 : a[column] > b[column] ? 1 : 0) * (ascending ? 1 : -1));
      }
      return Promise.resolve().then(() => run(matching, chain)).then(resolve, reject);
    },
  };
  return chain;
}

function table(name) {
  const key = engine.primaryKeys[name] ?? [];
  return {
    select: () => query(name, (matching, chain) => ({ data: chain.single ? matching[0] ?? null : matching, error: null })),
    insert: (values) => query(name, () => {
      const rows = Array.isArray(values) ? values : [values];
      const taken = (row) => key.length > 0 && engine.rows(name).some((kept) => key.every((column) => kept[column] === row[column]));
      if (rows.some(taken)) return { data: null, error: { code: "23505", message: "duplicate key" } };
      engine.rows(name).push(...rows.map((row) => ({ ...row })));
      return { data: null, error: null };
    }),
    update: (values) => query(name, (matching) => {
      matching.forEach((row) => Object.assign(row, values));
      return { data: matching.map((row) => ({ ...row })), error: null };
    }),
    delete: () => query(name, (matching) => {
      engine.tables[name] = engine.rows(name).filter((row) => !matching.includes(row));
      return { data: null, error: null };
    }),
  };
}

export function createClient(url, key) {
  return {
    from(name) {
      engine.keysUsed.push({ url, key, table: name });
      return table(name);
    },
    auth: {
      async getUser(jwt) {
        const id = engine.users.get(jwt);
        return id ? { data: { user: { id } }, error: null } : { data: { user: null }, error: { message: "invalid JWT" } };
      },
    },
  };
}
