-- Friends: requests, friendships, direct messages, emoji deliveries and gifts. The rows live in
-- the private schema; the functions below are the only way in, each for a signed-in caller who
-- is a party to the request, friendship or gift it names. Refusals are raised exceptions
-- (P0001) whose message starts with the program's wire word where it has one.

create table plumora_private.friendships (
    id uuid primary key default gen_random_uuid(),
    user_low uuid not null references auth.users (id) on delete cascade,
    user_high uuid not null references auth.users (id) on delete cascade,
    created_at timestamptz not null default now(),
    gift_streak integer not null default 0 check (gift_streak >= 0),
    last_gift_date date,
    removed boolean not null default false,
    check (user_low < user_high)
);
-- One active friendship per pair of users.
create unique index friendships_active_pair on plumora_private.friendships (user_low, user_high)
    where not removed;
create index friendships_by_high on plumora_private.friendships (user_high);

-- What each of the two users of a friendship has running on it.
create table plumora_private.friendship_sides (
    friendship_id uuid not null references plumora_private.friendships (id) on delete cascade,
    user_id uuid not null references auth.users (id) on delete cascade,
    gift_cooldown_until timestamptz,
    last_gift_day date,
    emoji_cooldown_until timestamptz,
    primary key (friendship_id, user_id)
);

create table plumora_private.friend_requests (
    id uuid primary key default gen_random_uuid(),
    sender_id uuid not null references auth.users (id) on delete cascade,
    recipient_id uuid not null references auth.users (id) on delete cascade,
    state text not null default 'pending'
        check (state in ('pending', 'accepted', 'declined', 'canceled', 'expired')),
    created_at timestamptz not null default now(),
    expires_at timestamptz not null default now() + interval '30 days',
    answered_at timestamptz,
    friendship_id uuid references plumora_private.friendships (id) on delete set null,
    check (sender_id <> recipient_id)
);
create unique index friend_requests_one_pending on plumora_private.friend_requests (sender_id, recipient_id)
    where state = 'pending';
create index friend_requests_by_recipient on plumora_private.friend_requests (recipient_id);

create table plumora_private.friend_messages (
    id uuid primary key default gen_random_uuid(),
    -- Arrival order: two messages stored in one instant still list as they came.
    sequence bigint generated always as identity,
    friendship_id uuid not null references plumora_private.friendships (id) on delete cascade,
    sender_id uuid not null references auth.users (id) on delete cascade,
    body text not null check (char_length(body) <= 4000),
    message_kind text not null default 'text' check (message_kind in ('text', 'emoji_delivery')),
    message_metadata jsonb,
    created_at timestamptz not null default clock_timestamp()
);
create index friend_messages_by_friendship on plumora_private.friend_messages (friendship_id, sequence);

create table plumora_private.friend_gifts (
    id uuid primary key default gen_random_uuid(),
    friendship_id uuid references plumora_private.friendships (id) on delete set null,
    sender_id uuid not null references auth.users (id) on delete cascade,
    receiver_id uuid not null references auth.users (id) on delete cascade,
    sender_companion_id text not null,
    sender_companion_name text not null default '',
    consumable_tier text not null check (consumable_tier in ('snack', 'light_meal', 'full_meal')),
    reward_food text not null,
    sent_at timestamptz not null default now(),
    accepted_at timestamptz,
    inventory_granted_at timestamptz,
    revealed_at timestamptz,
    reward_outcome text check (reward_outcome in ('none', 'accessory', 'duplicate_tokens')),
    reward_tokens integer,
    opened_by_companion_id text
);
create index friend_gifts_by_receiver on plumora_private.friend_gifts (receiver_id, sent_at);

-- The accessories each user won from gifts.
create table plumora_private.friend_gift_accessories (
    user_id uuid not null references auth.users (id) on delete cascade,
    accessory_id text not null,
    won_at timestamptz not null default now(),
    primary key (user_id, accessory_id)
);

-- The token wallet and its idempotent grants, shared with the reward server functions.
create table plumora_private.reward_wallets (
    user_id uuid primary key references auth.users (id) on delete cascade,
    balance bigint not null default 0 check (balance >= 0)
);
create table plumora_private.reward_grants (
    user_id uuid not null references auth.users (id) on delete cascade,
    idempotency_key text not null,
    token_delta bigint not null,
    applied_at timestamptz not null default now(),
    primary key (user_id, idempotency_key)
);

alter table plumora_private.friendships enable row level security;
alter table plumora_private.friendship_sides enable row level security;
alter table plumora_private.friend_requests enable row level security;
alter table plumora_private.friend_messages enable row level security;
alter table plumora_private.friend_gifts enable row level security;
alter table plumora_private.friend_gift_accessories enable row level security;
alter table plumora_private.reward_wallets enable row level security;
alter table plumora_private.reward_grants enable row level security;
revoke all on all tables in schema plumora_private from public, anon, authenticated;
grant all on all tables in schema plumora_private to service_role;

-- Shared checks ----------------------------------------------------------------------------------

create or replace function plumora_private.require_caller(function_name text) returns uuid
language plpgsql stable set search_path = '' as $$
declare
    caller uuid := auth.uid();
begin
    if caller is null then
        raise exception '%: notAuthenticated', function_name;
    end if;
    return caller;
end;
$$;

-- The caller's friendship (not removed); a third user is refused the same way as a missing one.
create or replace function plumora_private.require_friendship(friendship uuid, caller uuid)
returns plumora_private.friendships
language plpgsql stable set search_path = '' as $$
declare
    chosen plumora_private.friendships;
begin
    select * into chosen from plumora_private.friendships f
        where f.id = friendship and not f.removed and caller in (f.user_low, f.user_high);
    if not found then
        raise exception 'friendship not found for this user';
    end if;
    return chosen;
end;
$$;

create or replace function plumora_private.other_party(friendship plumora_private.friendships, caller uuid)
returns uuid language sql immutable as $$
    select case when friendship.user_low = caller then friendship.user_high else friendship.user_low end;
$$;

-- The name a user's friends see: the shared profile's, else the Fablewisp ID's, else "Friend".
create or replace function plumora_private.display_name(person uuid) returns text
language sql stable set search_path = '' as $$
    select coalesce(
        (select nullif(btrim(p.display_name), '') from public.profiles p where p.id = person),
        (select coalesce(nullif(btrim(i.display_name), ''), i.plumora_username)
            from public.plumora_identities i where i.user_id = person),
        'Friend');
$$;

-- A pending request past its lapse time is stored as expired when it is next looked at.
create or replace function plumora_private.lapse_requests(person uuid) returns void
language sql set search_path = '' as $$
    update plumora_private.friend_requests r set state = 'expired'
        where r.state = 'pending' and r.expires_at <= now()
          and person in (r.sender_id, r.recipient_id);
$$;

create or replace function plumora_private.active_friendship(first uuid, second uuid)
returns plumora_private.friendships
language sql stable set search_path = '' as $$
    select * from plumora_private.friendships f
        where f.user_low = least(first, second) and f.user_high = greatest(first, second) and not f.removed;
$$;

create or replace function plumora_private.make_friendship(first uuid, second uuid) returns uuid
language plpgsql set search_path = '' as $$
declare
    made uuid;
begin
    select f.id into made from plumora_private.active_friendship(first, second) f;
    if made is null then
        insert into plumora_private.friendships (user_low, user_high)
            values (least(first, second), greatest(first, second)) returning id into made;
        insert into plumora_private.friendship_sides (friendship_id, user_id)
            values (made, first), (made, second);
    end if;
    return made;
end;
$$;

-- Adds `delta` tokens to the user's wallet once per key; false for a repeated key.
create or replace function plumora_private.apply_reward_grant(person uuid, idempotency_key text, delta bigint)
returns boolean language plpgsql set search_path = '' as $$
begin
    insert into plumora_private.reward_grants (user_id, idempotency_key, token_delta)
        values (person, idempotency_key, delta) on conflict do nothing;
    if not found then
        return false;
    end if;
    insert into plumora_private.reward_wallets (user_id, balance) values (person, delta)
        on conflict (user_id) do update set balance = plumora_private.reward_wallets.balance + excluded.balance;
    return true;
end;
$$;

-- Lookup and requests --------------------------------------------------------------------------

-- "<username>#<four digits>" in any letter case, white space around it, curly quotes and one
-- leading "@" ignored.
create or replace function public.lookup_user_by_plumora_id(target_id text)
returns table (user_id uuid, username text, discriminator integer, display_name text)
language plpgsql stable security definer set search_path = '' as $$
declare
    cleaned text;
    separator integer;
    digits text;
begin
    perform plumora_private.require_caller('lookup_user_by_plumora_id');
    cleaned := lower(translate(regexp_replace(coalesce(target_id, ''), '^[\s\u0085]+|[\s\u0085]+$', '', 'g'),
                               E'\u201C\u201D\u2018\u2019', ''));
    if left(cleaned, 1) = '@' then
        cleaned := substr(cleaned, 2);
    end if;
    separator := position('#' in cleaned);
    digits := substr(cleaned, separator + 1);
    if separator <= 1 or digits !~ '^[0-9]{4}$' then
        return;
    end if;
    return query
        select i.user_id, i.plumora_username, i.plumora_discriminator, plumora_private.display_name(i.user_id)
        from public.plumora_identities i
        where i.plumora_username = left(cleaned, separator - 1) and i.plumora_discriminator = digits::integer;
end;
$$;

create or replace function public.send_friend_request(recipient uuid)
returns table (request_id uuid, state text, friendship_id uuid)
language plpgsql security definer set search_path = '' as $$
declare
    caller uuid := plumora_private.require_caller('send_friend_request');
    reverse plumora_private.friend_requests;
    made uuid;
    created uuid;
begin
    if recipient = caller then
        raise exception 'selfRequestRefused: a user cannot befriend themselves';
    end if;
    if not exists (select 1 from public.plumora_identities i where i.user_id = recipient) then
        raise exception 'unknownUser: no user has that id';
    end if;
    if exists (select 1 from plumora_private.active_friendship(caller, recipient) f where f.id is not null) then
        raise exception 'alreadyFriends: the users are friends';
    end if;
    perform plumora_private.lapse_requests(caller);
    perform plumora_private.lapse_requests(recipient);
    -- A request the other way round is answered by this one.
    select * into reverse from plumora_private.friend_requests r
        where r.sender_id = recipient and r.recipient_id = caller and r.state = 'pending'
        order by r.created_at limit 1 for update;
    if found then
        made := plumora_private.make_friendship(caller, recipient);
        update plumora_private.friend_requests r set state = 'accepted', friendship_id = made
            where r.id = reverse.id;
        return query select reverse.id, 'accepted'::text, made;
        return;
    end if;
    if exists (select 1 from plumora_private.friend_requests r
               where r.sender_id = caller and r.recipient_id = recipient and r.state = 'pending') then
        raise exception 'alreadyPending: a request to that user is pending';
    end if;
    if exists (select 1 from plumora_private.friend_requests r
               where r.sender_id = caller and r.recipient_id = recipient and r.state = 'declined'
                 and r.answered_at > now() - interval '7 days') then
        raise exception 'senderBlocked: that user declined a request from this sender';
    end if;
    if (select count(*) from plumora_private.friend_requests r
        where r.sender_id = caller and r.created_at > now() - interval '1 hour') >= 20
       or (select count(*) from plumora_private.friend_requests r
           where r.sender_id = caller and r.recipient_id = recipient
             and r.created_at > now() - interval '1 hour') >= 3 then
        raise exception 'rateLimited: too many friend requests this hour';
    end if;
    insert into plumora_private.friend_requests (sender_id, recipient_id)
        values (caller, recipient) returning id into created;
    return query select created, 'pending'::text, null::uuid;
end;
$$;

-- The caller's request (either end), lapsed first when its time is up.
create or replace function plumora_private.require_request(request uuid, caller uuid)
returns plumora_private.friend_requests
language plpgsql set search_path = '' as $$
declare
    found_request plumora_private.friend_requests;
begin
    perform plumora_private.lapse_requests(caller);
    select * into found_request from plumora_private.friend_requests r
        where r.id = request and caller in (r.sender_id, r.recipient_id) for update;
    if not found then
        raise exception 'friend request not found for this user';
    end if;
    return found_request;
end;
$$;

create or replace function plumora_private.require_pending(request plumora_private.friend_requests)
returns void language plpgsql immutable as $$
begin
    if request.state = 'expired' then
        raise exception 'requestExpired: the friend request lapsed';
    elsif request.state = 'accepted' then
        raise exception 'alreadyFriends: the friend request was accepted';
    elsif request.state <> 'pending' then
        raise exception 'the friend request is no longer pending';
    end if;
end;
$$;

create or replace function public.accept_friend_request(request uuid) returns uuid
language plpgsql security definer set search_path = '' as $$
declare
    caller uuid := plumora_private.require_caller('accept_friend_request');
    answered plumora_private.friend_requests := plumora_private.require_request(request, caller);
    made uuid;
begin
    if answered.recipient_id <> caller then
        raise exception 'only the recipient answers a friend request';
    end if;
    -- A repeated accept (a retry) answers the friendship it made.
    if answered.state = 'accepted' and exists (select 1 from plumora_private.friendships f
                                               where f.id = answered.friendship_id and not f.removed) then
        return answered.friendship_id;
    end if;
    perform plumora_private.require_pending(answered);
    made := plumora_private.make_friendship(answered.sender_id, answered.recipient_id);
    update plumora_private.friend_requests r set state = 'accepted', friendship_id = made
        where r.id = answered.id;
    return made;
end;
$$;

create or replace function plumora_private.answer_request(function_name text, request uuid, by_recipient boolean,
                                                          end_state text)
returns void language plpgsql set search_path = '' as $$
declare
    caller uuid := plumora_private.require_caller(function_name);
    answered plumora_private.friend_requests := plumora_private.require_request(request, caller);
begin
    if (case when by_recipient then answered.recipient_id else answered.sender_id end) <> caller then
        raise exception 'not this user''s friend request to answer';
    end if;
    if answered.state = end_state then
        return;
    end if;
    perform plumora_private.require_pending(answered);
    update plumora_private.friend_requests r set state = end_state, answered_at = now() where r.id = answered.id;
end;
$$;

create or replace function public.decline_friend_request(request uuid) returns void
language sql security definer set search_path = '' as $$
    select plumora_private.answer_request('decline_friend_request', request, true, 'declined');
$$;

create or replace function public.cancel_friend_request(request uuid) returns void
language sql security definer set search_path = '' as $$
    select plumora_private.answer_request('cancel_friend_request', request, false, 'canceled');
$$;

create or replace function public.list_friend_requests_enriched(direction text)
returns table (request_id uuid, sender_id uuid, recipient_id uuid, other_user_id uuid, other_username text,
               other_discriminator integer, other_display_name text, state text, created_at timestamptz,
               expires_at timestamptz)
language plpgsql security definer set search_path = '' as $$
declare
    caller uuid := plumora_private.require_caller('list_friend_requests_enriched');
begin
    if direction is null or direction not in ('inbound', 'outbound', 'all') then
        raise exception 'direction must be inbound, outbound or all';
    end if;
    perform plumora_private.lapse_requests(caller);
    return query
        select r.id, r.sender_id, r.recipient_id, other.id, i.plumora_username, i.plumora_discriminator,
               plumora_private.display_name(other.id), r.state, r.created_at, r.expires_at
        from plumora_private.friend_requests r
        cross join lateral (select case when r.sender_id = caller then r.recipient_id else r.sender_id end as id) other
        left join public.plumora_identities i on i.user_id = other.id
        where r.state = 'pending'
          and ((direction <> 'outbound' and r.recipient_id = caller)
               or (direction <> 'inbound' and r.sender_id = caller))
        order by r.created_at;
end;
$$;

-- Friendships ----------------------------------------------------------------------------------

create or replace function public.list_friendships()
returns table (friendship_id uuid, other_user_id uuid, other_username text, other_discriminator integer,
               other_display_name text, gift_streak integer, gift_sent_today boolean,
               gift_cooldown_until timestamptz, emoji_cooldown_until timestamptz, created_at timestamptz)
language plpgsql stable security definer set search_path = '' as $$
declare
    caller uuid := plumora_private.require_caller('list_friendships');
begin
    return query
        select f.id, other.id, i.plumora_username, i.plumora_discriminator,
               plumora_private.display_name(other.id), f.gift_streak,
               coalesce(s.last_gift_day = (now() at time zone 'utc')::date, false),
               case when s.gift_cooldown_until > now() then s.gift_cooldown_until end,
               case when s.emoji_cooldown_until > now() then s.emoji_cooldown_until end,
               f.created_at
        from plumora_private.friendships f
        cross join lateral (select plumora_private.other_party(f, caller) as id) other
        left join plumora_private.friendship_sides s on s.friendship_id = f.id and s.user_id = caller
        left join public.plumora_identities i on i.user_id = other.id
        where not f.removed and caller in (f.user_low, f.user_high)
        order by f.created_at;
end;
$$;

-- Once removed, the friendship's channel admits neither of its users (see the realtime rules).
create or replace function public.remove_friendship(friendship uuid) returns void
language plpgsql security definer set search_path = '' as $$
declare
    caller uuid := plumora_private.require_caller('remove_friendship');
begin
    -- A repeated removal (a retry) finds it removed already.
    if exists (select 1 from plumora_private.friendships f
               where f.id = friendship and f.removed and caller in (f.user_low, f.user_high)) then
        return;
    end if;
    perform plumora_private.require_friendship(friendship, caller);
    update plumora_private.friendships f set removed = true where f.id = friendship;
end;
$$;

-- Messages and emoji deliveries ----------------------------------------------------------------

create or replace function plumora_private.require_message_length(body text, argument text)
returns void language plpgsql immutable as $$
begin
    if char_length(body) > 4000 then
        raise exception 'message too long: % holds at most 4000 characters', argument;
    end if;
end;
$$;

create or replace function public.send_friend_message(friendship uuid, body text) returns uuid
language plpgsql security definer set search_path = '' as $$
declare
    caller uuid := plumora_private.require_caller('send_friend_message');
    chosen plumora_private.friendships := plumora_private.require_friendship(friendship, caller);
    stored uuid;
begin
    if body is null then
        raise exception 'body must be text';
    end if;
    perform plumora_private.require_message_length(body, 'body');
    insert into plumora_private.friend_messages (friendship_id, sender_id, body)
        values (chosen.id, caller, body) returning id into stored;
    return stored;
end;
$$;

create or replace function public.list_friend_messages(friendship uuid, since text default null)
returns table (message_id uuid, friendship_id uuid, sender_id uuid, body text, message_kind text,
               message_metadata jsonb, created_at timestamptz)
language plpgsql stable security definer set search_path = '' as $$
declare
    caller uuid := plumora_private.require_caller('list_friend_messages');
    chosen plumora_private.friendships := plumora_private.require_friendship(friendship, caller);
    since_time timestamptz;
begin
    if since is not null then
        begin
            since_time := since::timestamptz;
        exception when others then
            raise exception 'since must be a timestamp';
        end;
    end if;
    return query
        select m.id, m.friendship_id, m.sender_id, m.body, m.message_kind, m.message_metadata, m.created_at
        from plumora_private.friend_messages m
        where m.friendship_id = chosen.id and (since_time is null or m.created_at >= since_time)
        order by m.created_at, m.sequence;
end;
$$;

-- A delivery inside the sender's cooldown on that friendship is answered, not recorded; the
-- cooldown is the longer of the caller's and two minutes.
create or replace function public.send_friend_emoji_delivery(friendship uuid, emoji_id text, emoji_symbol text,
                                                             cooldown_seconds integer,
                                                             sender_companion_id text default '',
                                                             sender_companion_name text default '')
returns table (message_id uuid, created_at timestamptz, emoji_cooldown_until timestamptz, emoji_recorded boolean)
language plpgsql security definer set search_path = '' as $$
declare
    caller uuid := plumora_private.require_caller('send_friend_emoji_delivery');
    chosen plumora_private.friendships := plumora_private.require_friendship(friendship, caller);
    running timestamptz;
    ends timestamptz;
    stored plumora_private.friend_messages;
begin
    if cooldown_seconds is null or cooldown_seconds < 1 or cooldown_seconds > 3600 then
        raise exception 'cooldown_seconds must be a whole number from 1 to 3600';
    end if;
    if coalesce(emoji_id, '') = '' or coalesce(emoji_symbol, '') = '' then
        raise exception 'emoji_id and emoji_symbol are required';
    end if;
    perform plumora_private.require_message_length(emoji_symbol, 'emoji_symbol');
    select s.emoji_cooldown_until into running from plumora_private.friendship_sides s
        where s.friendship_id = chosen.id and s.user_id = caller for update;
    if running > now() then
        return query select null::uuid, null::timestamptz, running, false;
        return;
    end if;
    insert into plumora_private.friend_messages (friendship_id, sender_id, body, message_kind, message_metadata)
        values (chosen.id, caller, emoji_symbol, 'emoji_delivery',
                jsonb_build_object('emoji_id', emoji_id,
                                   'sender_companion_id', coalesce(sender_companion_id, ''),
                                   'sender_companion_name', coalesce(sender_companion_name, '')))
        returning * into stored;
    ends := now() + make_interval(secs => greatest(cooldown_seconds, 120));
    insert into plumora_private.friendship_sides (friendship_id, user_id, emoji_cooldown_until)
        values (chosen.id, caller, ends)
        on conflict (friendship_id, user_id) do update set emoji_cooldown_until = excluded.emoji_cooldown_until;
    return query select stored.id, stored.created_at, ends, true;
end;
$$;

-- Gifts ----------------------------------------------------------------------------------------

create or replace function plumora_private.require_catalog_id(value text, argument text) returns text
language plpgsql immutable as $$
begin
    if value is null or value !~ '^[A-Za-z0-9][A-Za-z0-9_.-]{0,63}$' or value like '%..%' then
        raise exception '% must be a catalog id', argument;
    end if;
    return value;
end;
$$;

create or replace function public.record_gift_sent(friendship uuid, sender_companion_id text,
                                                   sender_companion_name text default '')
returns table (gift_streak integer, gift_sent_today boolean, gift_cooldown_until timestamptz,
               gift_recorded boolean, gift_id uuid, consumable_tier text, reward_food text, sent_at timestamptz)
language plpgsql security definer set search_path = '' as $$
declare
    caller uuid := plumora_private.require_caller('record_gift_sent');
    chosen plumora_private.friendships := plumora_private.require_friendship(friendship, caller);
    companion text := plumora_private.require_catalog_id(sender_companion_id, 'sender_companion_id');
    today date := (now() at time zone 'utc')::date;
    side plumora_private.friendship_sides;
    streak integer;
    tier text;
    gift plumora_private.friend_gifts;
    foods text[] := array['apple', 'cookie', 'fish', 'cake', 'carrot', 'starCandy'];
begin
    select * into side from plumora_private.friendship_sides s
        where s.friendship_id = chosen.id and s.user_id = caller for update;
    if side.gift_cooldown_until > now() then
        return query select chosen.gift_streak, coalesce(side.last_gift_day = today, false),
                            side.gift_cooldown_until, false, null::uuid, null::text, null::text,
                            null::timestamptz;
        return;
    end if;
    -- The streak after a gift today: kept on the same day, one more the day after, else a new one.
    streak := case when chosen.last_gift_date = today then greatest(chosen.gift_streak, 1)
                   when chosen.last_gift_date = today - 1 then chosen.gift_streak + 1
                   else 1 end;
    tier := case when streak >= 7 then 'full_meal' when streak >= 3 then 'light_meal' else 'snack' end;
    insert into plumora_private.friend_gifts (friendship_id, sender_id, receiver_id, sender_companion_id,
                                              sender_companion_name, consumable_tier, reward_food)
        values (chosen.id, caller, plumora_private.other_party(chosen, caller), companion,
                coalesce(sender_companion_name, ''), tier, foods[1 + floor(random() * 6)::integer])
        returning * into gift;
    insert into plumora_private.friendship_sides (friendship_id, user_id, gift_cooldown_until, last_gift_day)
        values (chosen.id, caller, now() + interval '24 hours', today)
        on conflict (friendship_id, user_id) do update
            set gift_cooldown_until = excluded.gift_cooldown_until, last_gift_day = excluded.last_gift_day;
    update plumora_private.friendships f set gift_streak = streak, last_gift_date = today where f.id = chosen.id;
    return query select streak, true, now() + interval '24 hours', true, gift.id, gift.consumable_tier,
                        gift.reward_food, gift.sent_at;
end;
$$;

create or replace function public.list_pending_friend_gifts()
returns table (gift_id uuid, friendship_id uuid, sender_id uuid, receiver_id uuid, sender_display_name text,
               sender_companion_id text, sender_companion_name text, consumable_tier text, reward_food text,
               sent_at timestamptz, accepted_at timestamptz, inventory_granted_at timestamptz,
               revealed_at timestamptz)
language plpgsql stable security definer set search_path = '' as $$
declare
    caller uuid := plumora_private.require_caller('list_pending_friend_gifts');
begin
    return query
        select g.id, g.friendship_id, g.sender_id, g.receiver_id, plumora_private.display_name(g.sender_id),
               g.sender_companion_id, g.sender_companion_name, g.consumable_tier, g.reward_food, g.sent_at,
               g.accepted_at, g.inventory_granted_at, g.revealed_at
        from plumora_private.friend_gifts g
        where g.receiver_id = caller and g.revealed_at is null
        order by g.sent_at;
end;
$$;

create or replace function plumora_private.require_received_gift(gift uuid, caller uuid)
returns plumora_private.friend_gifts
language plpgsql set search_path = '' as $$
declare
    found_gift plumora_private.friend_gifts;
begin
    select * into found_gift from plumora_private.friend_gifts g
        where g.id = gift and g.receiver_id = caller for update;
    if not found then
        raise exception 'gift not found for this user';
    end if;
    return found_gift;
end;
$$;

-- What the accept and open functions answer.
create type public.friend_gift_action as (
    gift_id uuid, friendship_id uuid, sender_id uuid, receiver_id uuid, sender_display_name text,
    sender_companion_id text, sender_companion_name text, consumable_tier text, reward_food text,
    sent_at timestamptz, accepted_at timestamptz, inventory_granted_at timestamptz, revealed_at timestamptz,
    inventory_granted boolean, reward_outcome text, reward_tokens integer);

create or replace function plumora_private.gift_action_row(gift plumora_private.friend_gifts, granted boolean)
returns public.friend_gift_action language sql stable set search_path = '' as $$
    select gift.id, gift.friendship_id, gift.sender_id, gift.receiver_id,
           plumora_private.display_name(gift.sender_id), gift.sender_companion_id, gift.sender_companion_name,
           gift.consumable_tier, gift.reward_food, gift.sent_at, gift.accepted_at, gift.inventory_granted_at,
           gift.revealed_at, granted, gift.reward_outcome, gift.reward_tokens;
$$;

create or replace function public.accept_friend_gift(gift uuid) returns setof public.friend_gift_action
language plpgsql security definer set search_path = '' as $$
declare
    caller uuid := plumora_private.require_caller('accept_friend_gift');
    received plumora_private.friend_gifts := plumora_private.require_received_gift(gift, caller);
begin
    update plumora_private.friend_gifts g set accepted_at = coalesce(g.accepted_at, now())
        where g.id = received.id returning * into received;
    return next plumora_private.gift_action_row(received, false);
end;
$$;

-- Adds one of `food` to the user's synced inventory ledger (a flat list of food and count),
-- stamped now so the next sync takes the server's row; false without a synced ledger.
create or replace function plumora_private.grant_food(person uuid, food text) returns boolean
language plpgsql set search_path = '' as $$
declare
    ledger jsonb;
    counts jsonb;
    index integer;
    found_food boolean := false;
begin
    select a.inventory_ledger into ledger from public.user_account_v1_state a where a.user_id = person for update;
    if ledger is null or jsonb_typeof(ledger) <> 'object' then
        return false;
    end if;
    counts := coalesce(ledger -> 'foodCounts', '[]'::jsonb);
    if jsonb_typeof(counts) <> 'array' then
        return false;
    end if;
    index := 0;
    while index + 1 < jsonb_array_length(counts) loop
        if counts -> index = to_jsonb(food) and jsonb_typeof(counts -> (index + 1)) = 'number' then
            counts := jsonb_set(counts, array[(index + 1)::text], to_jsonb((counts ->> (index + 1))::bigint + 1));
            found_food := true;
        end if;
        index := index + 2;
    end loop;
    if not found_food then
        counts := counts || jsonb_build_array(food, 1);
    end if;
    update public.user_account_v1_state a set inventory_ledger = jsonb_set(ledger, '{foodCounts}', counts)
        where a.user_id = person;
    return true;
end;
$$;

-- The accessory named the first time the user wins it (with the shop's items for it), tokens
-- for one already won, nothing when none is named.
create or replace function plumora_private.decide_reward(person uuid, gift uuid, companion text, accessory text,
                                                         variation text)
returns void language plpgsql set search_path = '' as $$
begin
    if accessory is null then
        update plumora_private.friend_gifts g set reward_outcome = 'none', reward_tokens = 0 where g.id = gift;
        return;
    end if;
    insert into plumora_private.friend_gift_accessories (user_id, accessory_id) values (person, accessory)
        on conflict do nothing;
    if found then
        insert into public.user_shop_items (user_id, item_id)
            select person, s.id from public.shop_items s
            where s.accessory_id = accessory and s.category = 'accessory'
              and (s.companion_id = 'universal' or s.companion_id = coalesce(companion, ''))
              and (s.variation_id is null or s.variation_id = variation)
            on conflict do nothing;
        update plumora_private.friend_gifts g set reward_outcome = 'accessory', reward_tokens = 0 where g.id = gift;
        return;
    end if;
    perform plumora_private.apply_reward_grant(person, 'friend-gift:' || gift::text, 25);
    update plumora_private.friend_gifts g set reward_outcome = 'duplicate_tokens', reward_tokens = 25
        where g.id = gift;
end;
$$;

create or replace function public.open_friend_gift(gift uuid, companion text default null,
                                                   accessory text default null, variation text default null)
returns setof public.friend_gift_action
language plpgsql security definer set search_path = '' as $$
declare
    caller uuid := plumora_private.require_caller('open_friend_gift');
    received plumora_private.friend_gifts := plumora_private.require_received_gift(gift, caller);
    granted boolean := false;
begin
    if companion is not null then
        perform plumora_private.require_catalog_id(companion, 'companion');
    end if;
    if accessory is not null then
        perform plumora_private.require_catalog_id(accessory, 'accessory');
    end if;
    if variation is not null then
        perform plumora_private.require_catalog_id(variation, 'variation');
    end if;
    if received.inventory_granted_at is null and plumora_private.grant_food(caller, received.reward_food) then
        granted := true;
    end if;
    if received.reward_outcome is null then
        perform plumora_private.decide_reward(caller, received.id, companion, accessory, variation);
    end if;
    update plumora_private.friend_gifts g
        set accepted_at = coalesce(g.accepted_at, now()),
            inventory_granted_at = case when granted then now() else g.inventory_granted_at end,
            opened_by_companion_id = coalesce(companion, g.opened_by_companion_id)
        where g.id = received.id returning * into received;
    return next plumora_private.gift_action_row(received, granted);
end;
$$;

create or replace function public.mark_friend_gift_revealed(gift uuid) returns timestamptz
language plpgsql security definer set search_path = '' as $$
declare
    caller uuid := plumora_private.require_caller('mark_friend_gift_revealed');
    received plumora_private.friend_gifts := plumora_private.require_received_gift(gift, caller);
begin
    update plumora_private.friend_gifts g set revealed_at = coalesce(g.revealed_at, now())
        where g.id = received.id returning * into received;
    return received.revealed_at;
end;
$$;

-- Every friends function answers a signed-out caller with its own refusal, so both roles may call.
do $$
declare
    name text;
begin
    foreach name in array array[
        'lookup_user_by_plumora_id(text)', 'send_friend_request(uuid)', 'accept_friend_request(uuid)',
        'decline_friend_request(uuid)', 'cancel_friend_request(uuid)', 'list_friend_requests_enriched(text)',
        'list_friendships()', 'remove_friendship(uuid)', 'send_friend_message(uuid, text)',
        'list_friend_messages(uuid, text)',
        'send_friend_emoji_delivery(uuid, text, text, integer, text, text)',
        'record_gift_sent(uuid, text, text)', 'list_pending_friend_gifts()', 'accept_friend_gift(uuid)',
        'open_friend_gift(uuid, text, text, text)', 'mark_friend_gift_revealed(uuid)']
    loop
        execute format('revoke all on function public.%s from public, anon, authenticated', name);
        execute format('grant execute on function public.%s to anon, authenticated, service_role', name);
    end loop;
end;
$$;
