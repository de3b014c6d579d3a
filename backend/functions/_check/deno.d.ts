// The part of the edge runtime's Deno namespace the functions use, for the offline type check.
declare namespace Deno {
  function serve(handler: (request: Request) => Response | Promise<Response>): unknown;
  const env: {
    get(name: string): string | undefined;
  };
}
