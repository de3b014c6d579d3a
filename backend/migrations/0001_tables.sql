-- The tables the program reads and writes through the REST interface, with the row rules the
-- local backend applies: a signed-in user reads and writes the rows whose owner column is their
-- own id; a signed-out caller reads nothing. Tables only the database functions write get no
-- write grants, so a client's write is refused before any row rule is asked.

-- The friends rows, the token ledger and the function-side records are kept out of the exposed
-- schema: only the functions below (security definer) and the server functions read them.
create schema if not exists plumora_private;
revoke all on schema plumora_private from public;
grant usage on schema plumora_private to service_role;

-- Stamps updated_at on every write, whatever the caller sent.
create or replace function plumora_private.stamp_updated_at() returns trigger
language plpgsql as $$
begin
    new.updated_at := now();
    return new;
end;
$$;

-- The shared profile others see beside a community message; its owner is its id.
create table public.profiles (
    id uuid primary key references auth.users (id) on delete cascade default auth.uid(),
    display_name text,
    avatar_url text,
    avatar_path text,
    avatar_version text,
    created_at timestamptz not null default now(),
    updated_at timestamptz not null default now()
);
create trigger profiles_updated_at before insert or update on public.profiles
    for each row execute function plumora_private.stamp_updated_at();

-- Community chat: every signed-in user reads it; only the send function writes it.
create table public.chat_messages (
    id uuid primary key default gen_random_uuid(),
    channel_id text not null check (channel_id in ('general', 'support')),
    author_id uuid not null,
    body text not null check (length(body) > 0),
    created_at timestamptz not null default now(),
    client_request_id uuid,
    constraint chat_messages_author_id_fkey foreign key (author_id) references public.profiles (id)
        on delete cascade,
    unique (author_id, client_request_id)
);
create index chat_messages_by_channel on public.chat_messages (channel_id, created_at desc);
create index chat_messages_by_author on public.chat_messages (author_id, created_at desc);

-- A user's conversation with each companion, in the order the program numbered it.
create table public.companion_chat_messages (
    id uuid primary key default gen_random_uuid(),
    user_id uuid not null default auth.uid() references auth.users (id) on delete cascade,
    companion_id text not null,
    local_sequence bigint not null,
    role text not null,
    content text not null,
    created_at timestamptz not null default now()
);
create index companion_chat_messages_by_owner
    on public.companion_chat_messages (user_id, companion_id, local_sequence);

-- Pets counted by the pet function, read by their owner.
create table public.user_companion_stats (
    user_id uuid primary key references auth.users (id) on delete cascade,
    total_pets bigint not null default 0 check (total_pets >= 0),
    daily_pets bigint not null default 0 check (daily_pets >= 0),
    daily_pet_date date,
    updated_at timestamptz not null default now()
);

-- Wallets and link requests, written by the wallet bridge.
create table public.user_wallets (
    id uuid primary key default gen_random_uuid(),
    user_id uuid not null references auth.users (id) on delete cascade,
    wallet_type text not null,
    wallet_address text not null,
    provider_user_id text,
    provider_strategy text,
    linked_at timestamptz not null default now(),
    updated_at timestamptz not null default now(),
    created_at timestamptz not null default now(),
    unique (user_id, wallet_type, wallet_address)
);

create table public.wallet_link_requests (
    request_id uuid primary key default gen_random_uuid(),
    user_id uuid not null references auth.users (id) on delete cascade,
    status text not null default 'pending',
    wallet_address text,
    bridge_error text,
    expires_at timestamptz,
    completed_at timestamptz,
    created_at timestamptz not null default now()
);

-- Anyone sends feedback (a signed-in user only as themselves); no row rule lets anyone read it.
create table public.feedback (
    id uuid primary key default gen_random_uuid(),
    user_id uuid references auth.users (id) on delete set null,
    account_display_name text,
    account_email text,
    companion_id text,
    companion_name text,
    placement text,
    app_version text,
    app_build text,
    description text not null,
    attachment_path text,
    created_at timestamptz not null default now()
);

-- The engagement state a user carries between machines: per companion, and per account.
create table public.user_companion_v1_state (
    user_id uuid not null default auth.uid() references auth.users (id) on delete cascade,
    companion_id text not null,
    progression_state jsonb,
    care_state jsonb,
    inventory_state jsonb,
    updated_at timestamptz not null default now(),
    primary key (user_id, companion_id)
);
create trigger user_companion_v1_state_updated_at before insert or update on public.user_companion_v1_state
    for each row execute function plumora_private.stamp_updated_at();

create table public.user_account_v1_state (
    user_id uuid primary key default auth.uid() references auth.users (id) on delete cascade,
    mission_ledger jsonb,
    inventory_ledger jsonb,
    updated_at timestamptz not null default now()
);
create trigger user_account_v1_state_updated_at before insert or update on public.user_account_v1_state
    for each row execute function plumora_private.stamp_updated_at();

-- The Fablewisp ID ("name#1234"), assigned once by ensure_plumora_identity.
create table public.plumora_identities (
    user_id uuid primary key references auth.users (id) on delete cascade,
    plumora_username text not null check (plumora_username ~ '^[a-z][a-z0-9_.-]{2,19}$'),
    plumora_discriminator integer not null check (plumora_discriminator between 0 and 9999),
    display_name text,
    created_at timestamptz not null default now(),
    unique (plumora_username, plumora_discriminator)
);

-- The token shop: every signed-in user reads what is on sale, each user only what they own;
-- both are written by the shop's payment side.
create table public.shop_items (
    id text primary key,
    category text not null,
    companion_id text not null default 'universal',
    accessory_id text,
    variation_id text,
    display_name text not null,
    token_price integer not null check (token_price >= 0),
    is_active boolean not null default true,
    created_at timestamptz not null default now()
);
create index shop_items_by_accessory on public.shop_items (accessory_id);

create table public.user_shop_items (
    user_id uuid not null references auth.users (id) on delete cascade,
    item_id text not null references public.shop_items (id) on delete cascade,
    created_at timestamptz not null default now(),
    primary key (user_id, item_id)
);

-- Grants: reads for both client roles (row rules decide what a signed-out caller sees: nothing),
-- writes only where the program writes.
-- The engine grants its client roles every right on a new table in public by default: only
-- what is granted here is kept.
revoke all on all tables in schema public from anon, authenticated;
grant usage on schema public to anon, authenticated, service_role;
grant select on all tables in schema public to anon, authenticated;
grant all on all tables in schema public to service_role;
grant insert on public.feedback to anon, authenticated;
-- The row rules, not a missing grant, refuse a signed-out caller's write here, as they do a
-- write of another user's row.
grant insert, update, delete on public.profiles, public.companion_chat_messages,
    public.user_companion_v1_state, public.user_account_v1_state to anon, authenticated;

alter table public.profiles enable row level security;
alter table public.chat_messages enable row level security;
alter table public.companion_chat_messages enable row level security;
alter table public.user_companion_stats enable row level security;
alter table public.user_wallets enable row level security;
alter table public.wallet_link_requests enable row level security;
alter table public.feedback enable row level security;
alter table public.user_companion_v1_state enable row level security;
alter table public.user_account_v1_state enable row level security;
alter table public.plumora_identities enable row level security;
alter table public.shop_items enable row level security;
alter table public.user_shop_items enable row level security;

-- Read by every signed-in user, written by its owner only.
create policy profiles_read on public.profiles for select to authenticated using (true);
create policy profiles_insert on public.profiles for insert to authenticated with check (id = auth.uid());
create policy profiles_update on public.profiles for update to authenticated
    using (id = auth.uid()) with check (id = auth.uid());
create policy profiles_delete on public.profiles for delete to authenticated using (id = auth.uid());

create policy chat_messages_read on public.chat_messages for select to authenticated using (true);
create policy shop_items_read on public.shop_items for select to authenticated using (true);

-- The owner's own rows, every way.
create policy companion_chat_messages_own on public.companion_chat_messages for all to authenticated
    using (user_id = auth.uid()) with check (user_id = auth.uid());
create policy user_companion_v1_state_own on public.user_companion_v1_state for all to authenticated
    using (user_id = auth.uid()) with check (user_id = auth.uid());
create policy user_account_v1_state_own on public.user_account_v1_state for all to authenticated
    using (user_id = auth.uid()) with check (user_id = auth.uid());

-- Read by their owner only.
create policy user_companion_stats_own on public.user_companion_stats for select to authenticated
    using (user_id = auth.uid());
create policy user_wallets_own on public.user_wallets for select to authenticated
    using (user_id = auth.uid());
create policy wallet_link_requests_own on public.wallet_link_requests for select to authenticated
    using (user_id = auth.uid());
create policy plumora_identities_own on public.plumora_identities for select to authenticated
    using (user_id = auth.uid());
create policy user_shop_items_own on public.user_shop_items for select to authenticated
    using (user_id = auth.uid());

-- Feedback without an account from anyone, with one only from that account.
create policy feedback_guest_insert on public.feedback for insert to anon with check (user_id is null);
create policy feedback_insert on public.feedback for insert to authenticated
    with check (user_id is null or user_id = auth.uid());
