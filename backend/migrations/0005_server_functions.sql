-- What the server functions keep for themselves: the companion's memory lines. Like the wallet
-- and the friends tables, it lives in the private schema, which only the service role may use;
-- the functions reach that schema through the REST interface with the service key, so the
-- project lists `plumora_private` among its exposed schemas (the README's hosted section).

create table plumora_private.memory_entries (
    id bigint generated always as identity primary key,
    user_id uuid not null references auth.users (id) on delete cascade,
    role text not null,
    content text not null,
    event_time timestamptz not null,
    stored_at timestamptz not null default now()
);
create index memory_entries_by_user on plumora_private.memory_entries (user_id, id);

alter table plumora_private.memory_entries enable row level security;
revoke all on plumora_private.memory_entries from public, anon, authenticated;
grant all on plumora_private.memory_entries to service_role;
